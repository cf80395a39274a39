/*
 * Assembles the set of services the rest of the program uses on Linux. A single factory call makes
 * a Platform, marks its kind and hands it ownership of one implementation per service. None of the
 * services is passed another one here, so the order of the assignments carries no dependency. The
 * caller receives sole ownership, and the services live as long as the Platform does.
 */
#include "platform/linux/LinuxPlatform.h"

#include "platform/DockService.h"
#include "platform/HostStatistics.h"
#include "platform/PowerSourceService.h"
#include "platform/linux/AtspiDockService.h"
#include "platform/linux/DesktopEntryApplications.h"
#include "platform/linux/LinuxAccessibilityService.h"
#include "platform/linux/LinuxApplicationService.h"
#include "platform/linux/LinuxBluetoothService.h"
#include "platform/linux/LinuxProcessStatisticsTool.h"
#include "platform/linux/LinuxStatusBarService.h"
#include "platform/linux/LinuxSystemPower.h"
#include "platform/linux/LinuxSystemSettingsService.h"
#include "platform/linux/LinuxUserNotificationService.h"
#include "platform/linux/LinuxWiFiService.h"
#include "platform/linux/ProcStatHostStatistics.h"
#include "platform/linux/ProcWorkspace.h"
#include "platform/linux/SysfsPowerSourceService.h"
#include "platform/linux/SystemPackageSoftwareUpdater.h"
#include "platform/linux/XdgAutostartLoginItemService.h"

std::unique_ptr<Platform> LinuxPlatform::create() {
    auto platform = std::make_unique<Platform>();
    platform->kind = Platform::Kind::Linux;
    platform->wifi = std::make_unique<LinuxWiFiService>();
    platform->bluetooth = std::make_unique<LinuxBluetoothService>();
    platform->notifications = std::make_unique<LinuxUserNotificationService>();
    platform->systemPower = std::make_unique<LinuxSystemPower>();
    platform->systemSettings = std::make_unique<LinuxSystemSettingsService>();
    platform->accessibility = std::make_unique<LinuxAccessibilityService>();
    // The default "/" applies when the variable is unset. A variable that is set but empty is
    // passed on as an empty root.
    platform->powerSources =
        std::make_unique<SysfsPowerSourceService>(qEnvironmentVariable("KORVALEN_SYSFS_ROOT", "/"));
    platform->hostStatistics =
        std::make_unique<ProcStatHostStatistics>(qEnvironmentVariable("KORVALEN_PROC_ROOT", "/"));
    platform->loginItem = std::make_unique<XdgAutostartLoginItemService>();
    platform->application = std::make_unique<LinuxApplicationService>();
    // installedToolPath needs the application object to exist already, because it asks Qt for the
    // executable's folder. When it finds no tool the service is still created, and its run()
    // reports the missing tool as an error.
    platform->processStatistics =
        std::make_unique<LinuxProcessStatisticsTool>(LinuxProcessStatisticsTool::installedToolPath());
    platform->workspace = std::make_unique<ProcWorkspace>();
    platform->statusBar = std::make_unique<LinuxStatusBarService>();
    platform->installedApplications = std::make_unique<DesktopEntryApplications>();
    platform->updater = std::make_unique<SystemPackageSoftwareUpdater>();
    platform->dock = std::make_unique<AtspiDockService>(QDBusConnection::sessionBus());
    return platform;
}
