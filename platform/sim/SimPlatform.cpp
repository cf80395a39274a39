#include "platform/sim/SimPlatform.h"

#include "platform/sim/SimHostStatistics.h"
#include "platform/sim/SimPowerSourceService.h"
#include "platform/sim/SimStatusBarService.h"
#include "platform/sim/SimSystemSettingsService.h"

std::unique_ptr<Platform> SimPlatform::create() {
    auto platform = std::make_unique<Platform>();
    platform->kind = Platform::Kind::Sim;
    platform->powerSources = std::make_unique<SimPowerSourceService>();
    platform->hostStatistics = std::make_unique<SimHostStatistics>();
    platform->statusBar = std::make_unique<SimStatusBarService>();
    platform->systemSettings = std::make_unique<SimSystemSettingsService>();
    return platform;
}
