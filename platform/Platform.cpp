#include "platform/Platform.h"

#include "platform/AccessibilityService.h"
#include "platform/ApplicationService.h"
#include "platform/BluetoothService.h"
#include "platform/DockService.h"
#include "platform/HostStatistics.h"
#include "platform/InstalledApplications.h"
#include "platform/LoginItemService.h"
#include "platform/PowerSourceService.h"
#include "platform/ProcessStatisticsTool.h"
#include "platform/SoftwareUpdater.h"
#include "platform/StatusBarService.h"
#include "platform/SystemPower.h"
#include "platform/SystemSettingsService.h"
#include "platform/UserNotificationService.h"
#include "platform/WiFiService.h"
#include "platform/Workspace.h"
#include "platform/linux/LinuxPlatform.h"
#include "platform/sim/SimPlatform.h"

#include <QProcessEnvironment>
#include <atomic>

namespace {
std::atomic<Platform*> installed{nullptr};
}

Platform::Platform() = default;
Platform::~Platform() = default;

Platform::Kind Platform::kindFromArguments(const QStringList& arguments) {
    QString choice;
    for (const QString& arg : arguments) {
        if (arg.startsWith("--platform="))
            choice = arg.mid(int(sizeof("--platform=")) - 1);
    }
    if (choice.isEmpty())
        choice = qEnvironmentVariable("KORVALEN_PLATFORM");
    return choice == "sim" ? Kind::Sim : Kind::Linux;
}

std::unique_ptr<Platform> Platform::create(Kind kind) {
    return kind == Kind::Sim ? SimPlatform::create() : LinuxPlatform::create();
}

Platform& Platform::shared() {
    Platform* p = installed.load();
    if (!p) {
        // Made on first use when start-up has not installed one (tools and tests).
        static std::unique_ptr<Platform> fallback = create(kindFromArguments({}));
        Platform* expected = nullptr;
        installed.compare_exchange_strong(expected, fallback.get());
        p = installed.load();
    }
    return *p;
}

void Platform::setShared(Platform* platform) {
    installed.store(platform);
}

bool Platform::hasShared() {
    return installed.load() != nullptr;
}
