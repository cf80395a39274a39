#include "platform/linux/LinuxPlatform.h"

#include "platform/HostStatistics.h"
#include "platform/PowerSourceService.h"
#include "platform/linux/LinuxStatusBarService.h"
#include "platform/linux/LinuxSystemSettingsService.h"

std::unique_ptr<Platform> LinuxPlatform::create() {
    auto platform = std::make_unique<Platform>();
    platform->kind = Platform::Kind::Linux;
    platform->statusBar = std::make_unique<LinuxStatusBarService>();
    platform->systemSettings = std::make_unique<LinuxSystemSettingsService>();
    return platform;
}
