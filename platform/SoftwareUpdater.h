#pragma once
// Software updates of the application: the two automatic-update settings and a manual check.
// Where the system's package manager delivers the application's updates, the updater says so
// and does nothing itself.

#include <QString>

class SoftwareUpdater {
public:
    virtual ~SoftwareUpdater() = default;

    // True where updates come with the system's packages: the settings below are shown but have
    // no effect, and a check only explains where updates come from.
    virtual bool isManagedBySystem() const = 0;
    // What the user is told about where updates come from; empty when the updater handles them.
    virtual QString managedBySystemMessage() const = 0;

    virtual bool automaticallyChecksForUpdates() const = 0;
    virtual void setAutomaticallyChecksForUpdates(bool on) = 0;
    virtual bool automaticallyDownloadsUpdates() const = 0;
    virtual void setAutomaticallyDownloadsUpdates(bool on) = 0;

    // Starts a check now; does nothing while updates are managed by the system.
    virtual void checkForUpdates() = 0;
};
