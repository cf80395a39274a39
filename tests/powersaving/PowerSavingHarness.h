#pragma once
// A laptop for the power-saving tests: the real settings store and battery reader over the sim
// power source, sim radios and notification centre, a manual clock, and scripted alert answers.

#include "app/BatteryService.h"
#include "app/PreferencesManager.h"
#include "foundation/ManualClock.h"
#include "foundation/NotificationCenter.h"
#include "foundation/QueueManager.h"
#include "foundation/UserDefaults.h"
#include "platform/sim/SimAccessibilityService.h"
#include "platform/sim/SimBluetoothService.h"
#include "platform/sim/SimPowerSourceService.h"
#include "platform/sim/SimSystemSettingsService.h"
#include "platform/sim/SimUserNotificationService.h"
#include "platform/sim/SimWiFiService.h"
#include "powersaving/ConfirmationAlert.h"

#include <QCoreApplication>
#include <QStringList>
#include <functional>
#include <optional>
#include <ostream>

// Readable test failures.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

// Answers each question with the next scripted answer (cancel once they run out) and can act
// while the question stands open, as a user who plugs the power in meanwhile would.
class ScriptedAlert : public ConfirmationAlert {
public:
    int run(const QString& messageText, const QString& informativeText, const QString& firstButton,
            const QString& secondButton) override {
        questions << QStringList{messageText, informativeText, firstButton, secondButton};
        if (whileOpen)
            whileOpen();
        return answers.isEmpty() ? secondButtonReturn : answers.takeFirst();
    }
    QList<int> answers;
    QList<QStringList> questions;
    std::function<void()> whileOpen;
};

struct BatteryState {
    std::optional<double> percent = 80.0;
    bool external = false;
    bool charging = false;
    bool charged = false;
    std::optional<double> temperature = 30.5;
    // Minutes to empty on battery, to full on external power; nullopt: no estimate.
    std::optional<int> minutes = 65;
};

class PowerSavingHarness {
public:
    PowerSavingHarness()
        : queues(&clock)
        , pref(defaults, center)
        , battery(power, pref, center, clock, queues) {}

    ~PowerSavingHarness() { settle(); }

    static void pump() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    // One battery read and its "BatteryServiceDidUpdate".
    void read(const BatteryState& state) {
        power.setReading(reading(state));
        battery.readPowerSources();
        pump();
    }

    // Runs the queued radio switches and their completions, which come a second later.
    void settle() {
        for (int i = 0; i < 3; ++i) {
            queues.databaseSync([] {});
            pump();
            clock.advance(1.0);
            pump();
        }
    }

    // A settings change as the user makes it: key-path observers, then the notifications.
    void setSetting(const QString& key, const QVariant& value) {
        defaults.set(key, value);
        pref.applyDefaultsChange(key, value);
    }

    static SimPowerSourceService::Reading reading(const BatteryState& s) {
        SimPowerSourceService::Reading r =
            SimPowerSourceService::laptopReading(s.percent.value_or(50.0), s.external, s.charging);
        r.description["Is Charged"] = s.charged;
        r.registry["FullyCharged"] = s.charged;
        if (!s.percent)
            r.description.remove("Max Capacity");
        if (s.temperature)
            r.registry["Temperature"] = *s.temperature * 100.0;
        else
            r.registry.remove("Temperature");
        if (!s.minutes) {
            r.description["Battery Provides Time Remaining"] = false;
        } else {
            r.description["Time to Empty"] = qint64(s.external ? 0 : *s.minutes);
            r.description["Time to Full Charge"] = qint64(s.external ? *s.minutes : 0);
        }
        return r;
    }

    ManualClock clock;
    QueueManager queues;
    UserDefaults defaults{QString()};
    NotificationCenter center;
    PreferencesManager pref;
    SimPowerSourceService power;
    BatteryService battery;
    SimWiFiService wifi;
    SimBluetoothService bluetooth;
    SimSystemSettingsService systemSettings;
    SimAccessibilityService accessibility;
    SimUserNotificationService notifications;
    ScriptedAlert alert;
};
