#include "platform/linux/SystemPackageSoftwareUpdater.h"

#include "foundation/Localization.h"

QString SystemPackageSoftwareUpdater::managedBySystemMessage() const {
    return Localization::text("Updates of Korvalen come with your system's packages. Use your "
                              "system's software updater to install them.");
}
