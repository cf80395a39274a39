#pragma once
// The user's and the system's XDG base folders, in precedence order (the user's own first), as
// the environment sets them or, where it sets none, as the base-directory defaults say.

#include <QStringList>

class XdgBaseDirs {
public:
    // $XDG_CONFIG_HOME (~/.config), then $XDG_CONFIG_DIRS (/etc/xdg).
    static QStringList configDirs();
    // $XDG_DATA_HOME (~/.local/share), then $XDG_DATA_DIRS (/usr/local/share, /usr/share).
    static QStringList dataDirs();
};
