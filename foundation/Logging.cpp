#include "foundation/Logging.h"

Q_LOGGING_CATEGORY(lcFoundation, "korvalen.foundation")
Q_LOGGING_CATEGORY(lcPlatform, "korvalen.platform")
Q_LOGGING_CATEGORY(lcSettings, "korvalen.settings")
Q_LOGGING_CATEGORY(lcLoginItem, "korvalen.loginitem")
Q_LOGGING_CATEGORY(lcHistory, "korvalen.history")
Q_LOGGING_CATEGORY(lcStatusBar, "korvalen.statusbar")
Q_LOGGING_CATEGORY(lcDock, "korvalen.dock")
Q_LOGGING_CATEGORY(lcPowerSaving, "korvalen.powersaving")
Q_LOGGING_CATEGORY(lcWindows, "korvalen.windows")
Q_LOGGING_CATEGORY(lcShell, "korvalen.shell")
