#include "platform/sim/SimPlatform.h"

#include "platform/sim/SimHostStatistics.h"
#include "platform/sim/SimPowerSourceService.h"

std::unique_ptr<Platform> SimPlatform::create() {
    auto platform = std::make_unique<Platform>();
    platform->kind = Platform::Kind::Sim;
    platform->powerSources = std::make_unique<SimPowerSourceService>();
    platform->hostStatistics = std::make_unique<SimHostStatistics>();
    return platform;
}
