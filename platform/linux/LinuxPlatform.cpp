#include "platform/linux/LinuxPlatform.h"

#include "platform/HostStatistics.h"
#include "platform/PowerSourceService.h"
#include "platform/linux/LinuxStatusBarService.h"
#include "platform/linux/LinuxSystemSettingsService.h"
#include "platform/linux/ProcStatHostStatistics.h"
#include "platform/linux/SysfsPowerSourceService.h"

std::unique_ptr<Platform> LinuxPlatform::create() {
    auto platform = std::make_unique<Platform>();
    platform->kind = Platform::Kind::Linux;
    platform->powerSources =
        std::make_unique<SysfsPowerSourceService>(qEnvironmentVariable("KORVALEN_SYSFS_ROOT", "/"));
    platform->hostStatistics =
        std::make_unique<ProcStatHostStatistics>(qEnvironmentVariable("KORVALEN_PROC_ROOT", "/"));
    platform->statusBar = std::make_unique<LinuxStatusBarService>();
    platform->systemSettings = std::make_unique<LinuxSystemSettingsService>();
    return platform;
}
