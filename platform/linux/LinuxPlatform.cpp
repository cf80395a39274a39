#include "platform/linux/LinuxPlatform.h"

#include "platform/HostStatistics.h"
#include "platform/PowerSourceService.h"

std::unique_ptr<Platform> LinuxPlatform::create() {
    auto platform = std::make_unique<Platform>();
    platform->kind = Platform::Kind::Linux;
    return platform;
}
