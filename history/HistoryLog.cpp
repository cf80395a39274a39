/*
 * Prints the text to standard output and flushes at once, so a line is not held back when the
 * output is a pipe or file.
 */
#include "history/HistoryLog.h"

#include <cstdio>

void HistoryLog::line(const QString& text) {
    std::printf("%s\n", qPrintable(text));
    std::fflush(stdout);
}
