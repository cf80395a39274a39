#pragma once
// A status-bar manager on the simulated platform, with its own settings, notification centre
// and manual clock; the battery reading is whatever the test puts in `reading`.

#include "app/PreferencesManager.h"
#include "foundation/ManualClock.h"
#include "foundation/NotificationCenter.h"
#include "foundation/PropertyList.h"
#include "foundation/UsageReporter.h"
#include "foundation/UserDefaults.h"
#include "platform/sim/SimApplicationService.h"
#include "platform/sim/SimHostStatistics.h"
#include "platform/sim/SimStatusBarService.h"
#include "platform/sim/SimStatusItem.h"
#include "platform/sim/SimSystemSettingsService.h"
#include "statusbar/StatusBarManager.h"
#include "statusbar/StatusBarPreferences.h"

#include <gtest/gtest.h>
#include <memory>

class StatusBarFixture : public ::testing::Test {
protected:
    using State = StatusBarPreferences::BatteryState;

    StatusBarFixture() {
        const auto plist = PropertyList::readFile(KORVALEN_SOURCE_DIR "/resources/DefaultSettings.plist");
        defaults.registerDefaults(plist ? plist->toMap() : QVariantMap());
        pref = std::make_unique<PreferencesManager>(defaults, center);
        set("isShareAnonymousUsageData", false);
        preferences = std::make_unique<StatusBarPreferences>(
            *pref,
            [this]() -> std::optional<StatusBarPreferences::Reading> {
                if (!hasReader)
                    return std::nullopt;
                return reading;
            },
            center);
        application.setActivationPolicy(ApplicationService::ActivationPolicy::Accessory);
        manager = std::make_unique<StatusBarManager>(bar, &application, &systemSettings, *pref, *preferences,
                                                     center, clock, host, 1.0);
        preferences->setHandlers([this] { manager->generateModificationFunctions(); },
                                 [this] { manager->updateStatusImage(); });
        hooks.isFlightMode = [this] { return flightMode; };
        manager->setApplicationHooks(hooks);
        UsageReporter::shared().reset();
        UsageReporter::shared().setAllowed([] { return true; });
        onBattery(80);
    }
    ~StatusBarFixture() override {
        manager.reset();
        UsageReporter::shared().reset();
    }

    void set(const QString& key, const QVariant& value) {
        ASSERT_TRUE(pref->setValue(key, value)) << qPrintable(key);
    }
    // A settings change as the settings store announces it.
    void change(const QString& key, const QVariant& value) {
        set(key, value);
        center.post(PreferencesManager::menuBarPrefDidUpdateNotification);
    }

    void onBattery(double percent) {
        reading.isCharging = false;
        reading.isExternalChargeCapable = false;
        reading.isFullyCharged = false;
        reading.percent = percent;
        reading.amperage = -833;
        reading.voltage = 12000;
        reading.power = -10.0;
        reading.temperature = 30.0;
        reading.timeRemaining = "2:00";
    }
    void charging(double percent, bool chargingFlag = true) {
        onBattery(percent);
        reading.isCharging = chargingFlag;
        reading.isExternalChargeCapable = true;
        reading.amperage = 2500;
        reading.power = 30.0;
        reading.timeRemaining = "1:30";
    }
    void charged() {
        charging(100, false);
        reading.isFullyCharged = true;
        reading.timeRemaining = "--:--";
    }
    void deliver() { center.post("BatteryServiceDidUpdate"); }

    SimStatusItem* batteryItem() const { return bar.item("battery"); }
    SimStatusItem* flightItem() const { return bar.item("flightMode"); }
    static bool sameImage(const StatusItem::Image& a, const std::optional<StatusItem::Image>& b) {
        return b && a.isTemplate == b->isTemplate && a.image == b->image;
    }
    // The frame number of `image` within `set`, 0 when it is none of them.
    static int frameOf(const StatusItem::Image& image, const StatusBarManager::ImageSet& set) {
        for (size_t i = 0; i < set.size(); ++i) {
            if (sameImage(image, set[i]))
                return int(i) + 1;
        }
        return 0;
    }
    std::vector<UsageReporter::Event> events(const QString& name) const {
        std::vector<UsageReporter::Event> out;
        for (const auto& e : UsageReporter::shared().recordedEvents()) {
            if (e.name == name)
                out.push_back(e);
        }
        return out;
    }

    UserDefaults defaults{QString()};
    NotificationCenter center;
    ManualClock clock;
    SimStatusBarService bar;
    SimApplicationService application;
    SimSystemSettingsService systemSettings;
    SimHostStatistics host;
    std::unique_ptr<PreferencesManager> pref;
    StatusBarPreferences::Reading reading;
    bool hasReader = true; // false: no battery reader at all
    std::unique_ptr<StatusBarPreferences> preferences;
    std::unique_ptr<StatusBarManager> manager;
    StatusBarManager::ApplicationHooks hooks;
    bool isRegular() const {
        return application.activationPolicy() == ApplicationService::ActivationPolicy::Regular;
    }
    bool flightMode = false;
};
