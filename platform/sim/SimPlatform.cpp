#include "platform/sim/SimPlatform.h"

#include "platform/sim/SimAccessibilityService.h"
#include "platform/sim/SimApplicationService.h"
#include "platform/sim/SimBluetoothService.h"
#include "platform/sim/SimDockService.h"
#include "platform/sim/SimHostStatistics.h"
#include "platform/sim/SimInstalledApplications.h"
#include "platform/sim/SimLoginItemService.h"
#include "platform/sim/SimPowerSourceService.h"
#include "platform/sim/SimProcessStatisticsTool.h"
#include "platform/sim/SimSoftwareUpdater.h"
#include "platform/sim/SimStatusBarService.h"
#include "platform/sim/SimSystemPower.h"
#include "platform/sim/SimSystemSettingsService.h"
#include "platform/sim/SimUserNotificationService.h"
#include "platform/sim/SimWiFiService.h"
#include "platform/sim/SimWorkspace.h"

std::unique_ptr<Platform> SimPlatform::create() {
    auto platform = std::make_unique<Platform>();
    platform->kind = Platform::Kind::Sim;
    platform->powerSources = std::make_unique<SimPowerSourceService>();
    platform->hostStatistics = std::make_unique<SimHostStatistics>();
    platform->wifi = std::make_unique<SimWiFiService>();
    platform->bluetooth = std::make_unique<SimBluetoothService>();
    platform->notifications = std::make_unique<SimUserNotificationService>();
    platform->systemPower = std::make_unique<SimSystemPower>();
    platform->loginItem = std::make_unique<SimLoginItemService>();
    platform->application = std::make_unique<SimApplicationService>();
    platform->systemSettings = std::make_unique<SimSystemSettingsService>();
    platform->accessibility = std::make_unique<SimAccessibilityService>();
    platform->processStatistics = std::make_unique<SimProcessStatisticsTool>();
    platform->workspace = std::make_unique<SimWorkspace>();
    platform->statusBar = std::make_unique<SimStatusBarService>();
    platform->installedApplications = std::make_unique<SimInstalledApplications>();
    platform->updater = std::make_unique<SimSoftwareUpdater>();
    platform->dock = std::make_unique<SimDockService>();
    return platform;
}
