#pragma once
// The desktop's default application for a MIME type, read from the mimeapps.list files in their
// order of precedence, then from the mimeinfo.cache of the installed entries.

#include <QString>
#include <QStringList>

class MimeAppsList {
public:
    // `configDirs` and `dataDirs` in precedence order (the user's own first); `desktops` the
    // lower-case names of $XDG_CURRENT_DESKTOP. The desktop id, or empty when none is set.
    static QString defaultApplication(const QString& mimeType, const QStringList& configDirs,
                                      const QStringList& dataDirs, const QStringList& desktops);
    static QStringList currentDesktops();
};
