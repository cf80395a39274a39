#pragma once
// The applications installed for the user, as the application chooser of the preferences offers
// them: a name and an icon to show, and the identity the quit-apps engine matches running
// applications on.

#include <QList>
#include <QString>
#include <QUrl>

struct InstalledApplication {
    QString name;
    // The desktop id on Linux; may be empty.
    QString bundleIdentifier;
    // The file URL of the canonical path of the application's executable.
    QUrl bundleURL;
    // A theme icon name or an absolute file path; empty for none.
    QString iconName;

    bool operator==(const InstalledApplication&) const = default;
};

class InstalledApplications {
public:
    virtual ~InstalledApplications() = default;
    // Read afresh at each call, sorted by name; main thread.
    virtual QList<InstalledApplication> installedApplications() = 0;
};
