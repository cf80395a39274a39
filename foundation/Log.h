#pragma once
// The program's logging category: failures that lose data or turn a feature off are logged here
// (QT_LOGGING_RULES="korvalen.debug=true" shows the chatter too).

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(korvalenLog)
