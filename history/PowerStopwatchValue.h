#pragma once
// One reading of the power stopwatch: the running interval up to the moment of the reading.

#include "history/StateOptions.h"

#include <QDateTime>

struct PowerStopwatchValue {
    QDateTime startDate;
    // Whole seconds from the start to the reading.
    qint64 seconds = 0;
    StateOptions stateOptions;
    // Seconds per percentage point lost in the interval; 0 when less than one point was lost or
    // a percentage is unknown.
    qint64 averageSecPercent = 0;
};
