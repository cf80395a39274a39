#pragma once
// Tells the user why a command could not act on this machine (no settings tool, no browser), in a
// window that does not block: a command that does nothing and says nothing looks broken.

#include <QString>

class QMessageBox;

class UnavailableCommandAlert {
public:
    static constexpr const char* objectName = "unavailableCommandAlert";
    // Shows `text` and returns the window, which deletes itself when closed.
    static QMessageBox* show(const QString& text);
};
