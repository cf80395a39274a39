#pragma once
// The period a history chart shows; the raw values are the history page's.

#include <QtGlobal>

enum class HistoryDateMode : quint8 {
    day = 0,
    week = 1,
    month = 2,
    year = 3,
};
