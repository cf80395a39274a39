#pragma once
// What the history store's loggers work with: the queues, the clock, the notification centre and
// the preferences they follow, the battery reader (null: the machine has none) and the store.

class BatteryService;
class Clock;
class HistoryStore;
class NotificationCenter;
class PreferencesManager;
class QueueManager;

struct HistoryLoggingContext {
    QueueManager& queues;
    Clock& clock;
    NotificationCenter& center;
    PreferencesManager& preferences;
    BatteryService* battery;
    HistoryStore& store;
};
