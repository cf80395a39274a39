#include "platform/Platform.h"

#include "foundation/SharedInstance.h"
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

#include <QProcessEnvironment>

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

namespace {
constinit SharedInstance<Platform> installedPlatform("Platform");
}

Platform& Platform::shared() {
    return installedPlatform.required();
}

void Platform::setShared(Platform* instance) {
    installedPlatform.installOrReset(instance);
}

bool Platform::hasShared() {
    return installedPlatform.hasInstance();
}
