#pragma once
// Looks a chart text up in the string tables, falling back to its English text when the key has
// no translation.

#include <QString>

struct ChartText {
    static QString localized(const char* key, const char* english);
};
