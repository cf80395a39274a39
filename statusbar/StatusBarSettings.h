#pragma once
// The menu-bar settings of the three power states, read in one go from the settings store, so
// that the title and icon code works on plain values.

#include "statusbar/StatusBarPreferences.h"

#include <QString>
#include <optional>

class PreferencesManager;

class StatusBarSettings {
public:
    using BatteryState = StatusBarPreferences::BatteryState;

    // One member of each per-state family; the families a state lacks stay off.
    struct State {
        bool isShowBatteryStatus = true;
        bool isShowTemperature = false;
        bool isCelsius = true;
        bool isShowWattage = false;
        bool isShowVoltage = false;
        bool isShowAmperage = false;
        bool isShowTimeRemaining = false;
        bool isShowRate = false;
        bool isShowWord = false;
        bool isShowPercentage = true;
        bool isMoreAccurately = false;
        bool isShowPercentageWhenLess = false;
        double whenPercentLessThan = 0;
        bool isShowIcon = true;
        bool isVerticallyIcon = false;
    };

    State onBattery;
    State charging;
    State charged;
    bool isIconWarnOnBattery = false;
    double iconWarnsChargeBelowOnBattery = 0;
    bool isIconColoredCharging = false;
    bool isIconColoredCharged = false;
    bool isDisableAnimationsCharging = false;
    std::optional<QString> menuBarFontName;
    float menuBarFontSize = 12;
    bool isShareAnonymousUsageData = false;

    const State& forState(BatteryState state) const;
    State& forState(BatteryState state);

    static StatusBarSettings from(const PreferencesManager& pref);
};
