#pragma once
// A scriptable updater: either one that updates the application itself (the default) or one whose
// updates are managed by the system; counts the checks asked for.

#include "platform/SoftwareUpdater.h"

#include <atomic>

class SimSoftwareUpdater : public SoftwareUpdater {
public:
    bool isManagedBySystem() const override { return m_managed; }
    QString managedBySystemMessage() const override {
        return m_managed ? QStringLiteral("Updates come with the system's packages.") : QString();
    }

    bool automaticallyChecksForUpdates() const override { return m_checks; }
    void setAutomaticallyChecksForUpdates(bool on) override { m_checks = on; }
    bool automaticallyDownloadsUpdates() const override { return m_downloads; }
    void setAutomaticallyDownloadsUpdates(bool on) override { m_downloads = on; }

    void checkForUpdates() override {
        if (!m_managed)
            ++m_checksRun;
    }

    void setManagedBySystem(bool managed) { m_managed = managed; }
    int checksRun() const { return m_checksRun; }

private:
    std::atomic<bool> m_managed{false};
    std::atomic<bool> m_checks{false};
    std::atomic<bool> m_downloads{false};
    std::atomic<int> m_checksRun{0};
};
