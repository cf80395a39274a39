#pragma once
// The stored form of one entry of the excluded-apps list: what the ExcludedApps table holds.

#include <QString>
#include <QUrl>

struct ExcludedAppRecord {
    QString appName;
    // The entry's identity.
    QUrl appUrl;
    QString appBundleIdentifier;

    bool operator==(const ExcludedAppRecord&) const = default;
};
