#pragma once
// One row of the PowerHistory table: seconds spent in one power state within one clock hour.

#include "history/StateOptions.h"

#include <QDateTime>

struct PowerHistory {
    qint64 secondCount = 0;
    // Start of the stretch.
    QDateTime dateTime;
    qint64 year = 0;
    qint64 month = 0;
    qint64 day = 0;
    qint64 hour = 0;
    qint64 minute = 0;
    StateOptions stateOptions;
};
