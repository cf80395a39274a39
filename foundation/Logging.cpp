/*
 * Defines the categories with info as the lowest level shown by default. Their names share a
 * prefix, so one rule such as korvalen.*=false reaches them all.
 */
#include "foundation/Logging.h"

Q_LOGGING_CATEGORY(lcFoundation, "korvalen.foundation", QtInfoMsg)
Q_LOGGING_CATEGORY(lcPlatform, "korvalen.platform", QtInfoMsg)
Q_LOGGING_CATEGORY(lcSettings, "korvalen.settings", QtInfoMsg)
Q_LOGGING_CATEGORY(lcLoginItem, "korvalen.loginitem", QtInfoMsg)
Q_LOGGING_CATEGORY(lcHistory, "korvalen.history", QtInfoMsg)
Q_LOGGING_CATEGORY(lcStatusBar, "korvalen.statusbar", QtInfoMsg)
Q_LOGGING_CATEGORY(lcDock, "korvalen.dock", QtInfoMsg)
Q_LOGGING_CATEGORY(lcPowerSaving, "korvalen.powersaving", QtInfoMsg)
Q_LOGGING_CATEGORY(lcWindows, "korvalen.windows", QtInfoMsg)
Q_LOGGING_CATEGORY(lcShell, "korvalen.shell", QtInfoMsg)
