/*
 * Copies the menu-bar preferences into plain values, with one State for each power state, and
 * picks the State that belongs to a BatteryState. The result is a snapshot: a preference changed
 * later shows up only after another call to from.
 */
#include "statusbar/StatusBarSettings.h"

#include "app/PreferencesManager.h"

const StatusBarSettings::State& StatusBarSettings::forState(BatteryState state) const {
    switch (state) {
    case BatteryState::fullyCharged:
        return charged;
    case BatteryState::charging:
        return charging;
    case BatteryState::onBattery:
        // onBattery leaves the switch, so the function also has a return for a value outside the
        // enum.
        break;
    }
    return onBattery;
}

StatusBarSettings::State& StatusBarSettings::forState(BatteryState state) {
    // Casting the const away is allowed because this overload runs only on a non-const object; it
    // keeps the choice of member in one place.
    return const_cast<State&>(static_cast<const StatusBarSettings&>(*this).forState(state));
}

StatusBarSettings StatusBarSettings::from(const PreferencesManager& pref) {
    StatusBarSettings s;
    // The values are matched to State's members by position alone. Nearly all are bool, so two
    // swapped lines would still compile; a member added to State or moved there needs the same
    // change in all three lists. The first false is isShowWord, which stays off here.
    s.onBattery = {pref.isShowBatteryStatusOnBattery(),
                   pref.isShowTemperatureOnBattery(),
                   pref.isCelsiusOnBattery(),
                   pref.isShowWattageOnBattery(),
                   pref.isShowVoltageOnBattery(),
                   pref.isShowAmperageOnBattery(),
                   pref.isShowTimeRemainingOnBattery(),
                   pref.isShowDischargeRateOnBattery(),
                   false,
                   pref.isShowPercentageOnBattery(),
                   pref.isMoreAccuratelyOnBattery(),
                   pref.isShowPercentageWhenLessOnBattery(),
                   pref.whenPercentLessThanOnBattery(),
                   pref.isShowIconOnBattery(),
                   pref.isVerticallyIconOnBattery()};
    // The same order as above, with the charge rate in the place of the discharge rate.
    s.charging = {pref.isShowBatteryStatusCharging(),
                  pref.isShowTemperatureCharging(),
                  pref.isCelsiusCharging(),
                  pref.isShowWattageCharging(),
                  pref.isShowVoltageCharging(),
                  pref.isShowAmperageCharging(),
                  pref.isShowTimeRemainingCharging(),
                  pref.isShowChargeRateCharging(),
                  false,
                  pref.isShowPercentageCharging(),
                  pref.isMoreAccuratelyCharging(),
                  pref.isShowPercentageWhenLessCharging(),
                  pref.whenPercentLessThanCharging(),
                  pref.isShowIconCharging(),
                  pref.isVerticallyIconCharging()};
    // Here the word has a preference and the rate is off. The false and 0 further down switch off
    // the percentage threshold, so a shown percentage does not depend on the charge.
    s.charged = {pref.isShowBatteryStatusCharged(),
                 pref.isShowTemperatureCharged(),
                 pref.isCelsiusCharged(),
                 pref.isShowWattageCharged(),
                 pref.isShowVoltageCharged(),
                 pref.isShowAmperageCharged(),
                 pref.isShowTimeRemainingCharged(),
                 false,
                 pref.isShowWordCharged(),
                 pref.isShowPercentageCharged(),
                 pref.isMoreAccuratelyCharged(),
                 false,
                 0,
                 pref.isShowIconCharged(),
                 pref.isVerticallyIconCharged()};
    // These exist for only some of the power states or for none in particular, so they sit outside
    // State.
    s.isIconWarnOnBattery = pref.isIconWarnOnBattery();
    s.iconWarnsChargeBelowOnBattery = pref.iconWarnsChargeBelowOnBattery();
    s.isIconColoredCharging = pref.isIconColoredCharging();
    s.isIconColoredCharged = pref.isIconColoredCharged();
    s.isDisableAnimationsCharging = pref.isDisableAnimationsCharging();
    s.menuBarFontName = pref.menuBarFontName();
    s.menuBarFontSize = pref.menuBarFontSize();
    s.isShareAnonymousUsageData = pref.isShareAnonymousUsageData();
    return s;
}
