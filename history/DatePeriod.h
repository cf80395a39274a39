#pragma once
// A span of time, start inclusive and end exclusive.

#include <QDateTime>

struct DatePeriod {
    QDateTime start;
    QDateTime end;
};
