#pragma once
// The icon shown for an application in the energy lists: its own icon when it has one, else the
// icon theme's generic application icon, else the one among our images, so that a row never
// shows an empty square. Main thread only (Qt's icon loader is not thread-safe).

#include <QIcon>
#include <QPixmap>

class ApplicationIcon {
public:
    static QIcon generic();
    static QIcon orGeneric(const QIcon& icon);
    // `icon`, or the generic one, at `size` logical pixels for a label of `forWidget`'s screen.
    static QPixmap pixmap(const QIcon& icon, int size, const class QWidget* forWidget = nullptr);
};
