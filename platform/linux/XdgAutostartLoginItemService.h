#pragma once
// Launch at login through the XDG autostart folder: a desktop entry that starts the executable.

#include "platform/LoginItemService.h"

#include <QString>

class XdgAutostartLoginItemService : public LoginItemService {
public:
    static constexpr const char* entryFileName = "com.korvalen.Korvalen.desktop";

    // `autostartDir` empty means "$XDG_CONFIG_HOME/autostart"; `executable` empty means this
    // process's executable.
    explicit XdgAutostartLoginItemService(QString autostartDir = {}, QString executable = {});

    bool isEnabled() const override;
    bool setEnabled(bool enabled) override;

    QString entryPath() const;
    // One argument of an Exec line, quoted and escaped as desktop entries require.
    static QString quotedExecArgument(const QString& argument);

private:
    QString m_dir;
    QString m_executable;
};
