#include "platform/linux/LinuxPlatform.h"

#include "platform/HostStatistics.h"
#include "platform/PowerSourceService.h"
#include "platform/linux/LinuxApplicationService.h"
#include "platform/linux/XdgAutostartLoginItemService.h"

std::unique_ptr<Platform> LinuxPlatform::create() {
    auto platform = std::make_unique<Platform>();
    platform->kind = Platform::Kind::Linux;
    platform->loginItem = std::make_unique<XdgAutostartLoginItemService>();
    platform->application = std::make_unique<LinuxApplicationService>();
    return platform;
}
