#include "platform/sim/SimPlatform.h"

#include "platform/sim/SimApplicationService.h"
#include "platform/sim/SimHostStatistics.h"
#include "platform/sim/SimLoginItemService.h"
#include "platform/sim/SimPowerSourceService.h"

std::unique_ptr<Platform> SimPlatform::create() {
    auto platform = std::make_unique<Platform>();
    platform->kind = Platform::Kind::Sim;
    platform->powerSources = std::make_unique<SimPowerSourceService>();
    platform->hostStatistics = std::make_unique<SimHostStatistics>();
    platform->loginItem = std::make_unique<SimLoginItemService>();
    platform->application = std::make_unique<SimApplicationService>();
    return platform;
}
