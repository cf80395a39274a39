#pragma once
// Updates on a Linux desktop come with the system's packages (the distribution's package manager
// or the user's software centre), so this updater checks and downloads nothing. It keeps the two
// settings only to show them: automatic checks on, automatic downloads off, as on a first run.

#include "platform/SoftwareUpdater.h"

#include <atomic>

class SystemPackageSoftwareUpdater : public SoftwareUpdater {
public:
    bool isManagedBySystem() const override { return true; }
    QString managedBySystemMessage() const override;

    bool automaticallyChecksForUpdates() const override { return m_checks; }
    void setAutomaticallyChecksForUpdates(bool on) override { m_checks = on; }
    bool automaticallyDownloadsUpdates() const override { return m_downloads; }
    void setAutomaticallyDownloadsUpdates(bool on) override { m_downloads = on; }

    void checkForUpdates() override {}

private:
    std::atomic<bool> m_checks{true};
    std::atomic<bool> m_downloads{false};
};
