#pragma once
// The history store's diagnostics: one line each, for whoever reads the program's output.

#include <QString>

struct HistoryLog {
    static void line(const QString& text);
};
