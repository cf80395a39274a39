#pragma once
// The installed applications of a Linux desktop: the application entries under each XDG data
// folder's "applications" folder that menus show, each with the canonical path of the program
// its Exec line starts (looked up on the search path; the line is never run). Entries whose
// program cannot be found, or that run inside a terminal or through a generic launcher, are left
// out: no running application could be matched to them.

#include "platform/InstalledApplications.h"

#include <QStringList>

class DesktopEntryApplications : public InstalledApplications {
public:
    // `dataDirs` in precedence order (XDG_DATA_HOME first).
    DesktopEntryApplications(QStringList dataDirs, QStringList searchPath, QString locale);
    // The XDG data folders, PATH and the locale of this session.
    DesktopEntryApplications();

    QList<InstalledApplication> installedApplications() override;

private:
    QString resolveProgram(const QString& program) const;

    const QStringList m_dataDirs;
    const QStringList m_searchPath;
    const QString m_locale;
};
