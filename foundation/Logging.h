#pragma once
// The diagnostics categories, one per area of the application, so that a user or a test can turn
// an area's messages on or off and see where a line came from. Debug chatter is off unless asked
// for (QT_LOGGING_RULES="korvalen.history.debug=true").

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcFoundation)
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
Q_DECLARE_LOGGING_CATEGORY(lcSettings)
Q_DECLARE_LOGGING_CATEGORY(lcLoginItem)
Q_DECLARE_LOGGING_CATEGORY(lcHistory)
Q_DECLARE_LOGGING_CATEGORY(lcStatusBar)
Q_DECLARE_LOGGING_CATEGORY(lcDock)
Q_DECLARE_LOGGING_CATEGORY(lcPowerSaving)
Q_DECLARE_LOGGING_CATEGORY(lcWindows)
Q_DECLARE_LOGGING_CATEGORY(lcShell)
