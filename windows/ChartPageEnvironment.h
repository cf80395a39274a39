#pragma once
// What every history chart page works with: the queues its provider runs on, the settings (usage
// sharing, the 24-hour clock), the usage reporter and the clock whose time zone labels the days.

#include <QString>

class Clock;
class PreferencesManager;
class QueueManager;
class UsageReporter;

struct ChartPageEnvironment {
    QueueManager& queues;
    PreferencesManager& pref;
    UsageReporter& usage;
    Clock& clock;

    // "Main Window" with {"History Section": `section`}, while the user shares usage data.
    void trackHistorySection(const QString& section) const;
};
