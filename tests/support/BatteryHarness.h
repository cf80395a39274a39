#pragma once
// A battery reader over a scriptable power source, with its own manual clock, queues, settings
// and notification centre, for tests that drive reads and watch what the reader publishes.

#include "app/BatteryService.h"
#include "app/PreferencesManager.h"
#include "foundation/MainQueue.h"
#include "foundation/ManualClock.h"
#include "foundation/NotificationCenter.h"
#include "foundation/PropertyList.h"
#include "foundation/QueueManager.h"
#include "foundation/UserDefaults.h"
#include "platform/sim/SimPowerSourceService.h"

#include <QCoreApplication>
#include <QTest>
#include <atomic>

struct BatteryHarness {
    explicit BatteryHarness(QDateTime start = QDateTime(QDate(2024, 1, 15), QTime(10, 0), QTimeZone::utc()),
                            QTimeZone zone = QTimeZone::utc())
        : clock(start, zone) {
        center.addObserver(this, BatteryService::didUpdateNotification, [this](const Notification& n) {
            if (n.sender == &battery && MainQueue::isMainThread())
                ++posts;
        });
    }
    ~BatteryHarness() { center.removeObserver(this); }

    // A {description, registry} pair from tests/fixtures/battery.
    static PowerSourceService::Reading fixture(const QString& name) {
        const auto plist =
            PropertyList::readFile(QStringLiteral(KORVALEN_FIXTURES "/battery/") + name + ".plist");
        const QVariantMap pair = plist ? plist->toMap() : QVariantMap();
        return {pair.value("description").toMap(), pair.value("registry").toMap()};
    }

    // One read of `reading` on this thread, then the main-queue work it queued.
    void read(const PowerSourceService::Reading& reading) {
        source.setReading(reading);
        battery.readPowerSources();
        drain();
    }
    void failedRead() {
        source.failReads(1);
        battery.readPowerSources();
        drain();
    }
    void drain() {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    // Waits for reads queued on the background pool to post.
    bool waitForPosts(int count) {
        return QTest::qWaitFor([&] { return posts >= count; }, 5000);
    }
    void setRaw(bool raw) { preferences.setValue("isReadOutRawBatteryData", raw); }

    ManualClock clock;
    QueueManager queues{&clock};
    NotificationCenter center;
    UserDefaults defaults{""};
    PreferencesManager preferences{defaults, center};
    SimPowerSourceService source;
    BatteryService battery{source, preferences, center, clock, queues};
    std::atomic<int> posts{0};
};
