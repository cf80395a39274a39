#pragma once
// One instance of each operating-system service, chosen at start: the real Linux backends or the
// in-memory simulation that tests and the demo run on.

#include <QString>
#include <QStringList>
#include <memory>

class PowerSourceService;
class HostStatistics;
class ProcessStatisticsTool;
class Workspace;
class SystemPower;
class WiFiService;
class BluetoothService;
class AccessibilityService;
class DockService;
class UserNotificationService;
class LoginItemService;
class SystemSettingsService;
class SoftwareUpdater;
class StatusBarService;
class ApplicationService;
class InstalledApplications;

struct Platform {
    enum class Kind { Linux, Sim };

    Platform();
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    Kind kind = Kind::Sim;
    std::unique_ptr<PowerSourceService> powerSources;
    std::unique_ptr<HostStatistics> hostStatistics;
    std::unique_ptr<ProcessStatisticsTool> processStatistics;
    std::unique_ptr<Workspace> workspace;
    std::unique_ptr<SystemPower> systemPower;
    std::unique_ptr<WiFiService> wifi;
    std::unique_ptr<BluetoothService> bluetooth;
    std::unique_ptr<AccessibilityService> accessibility;
    std::unique_ptr<DockService> dock;
    std::unique_ptr<UserNotificationService> notifications;
    std::unique_ptr<LoginItemService> loginItem;
    std::unique_ptr<SystemSettingsService> systemSettings;
    std::unique_ptr<SoftwareUpdater> updater;
    std::unique_ptr<StatusBarService> statusBar;
    std::unique_ptr<ApplicationService> application;
    std::unique_ptr<InstalledApplications> installedApplications;

    // "--platform=linux|sim" among the arguments, else KORVALEN_PLATFORM, else linux.
    // The bundles themselves: SimPlatform::create() and LinuxPlatform::create().
    static Kind kindFromArguments(const QStringList& arguments);

    // The application's platform, installed once at start-up (tests install their own); there is
    // none before that. `hasShared` asks without failing.
    static Platform& shared();
    static void setShared(Platform* platform);
    static bool hasShared();
};
