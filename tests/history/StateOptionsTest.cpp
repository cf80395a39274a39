/*
 * Checks the flag set that is stored with history rows as a raw integer, and the ordering of
 * energy rows. The flags are bits: fullyCharged 1, externalChargeCapable 2, charging 4 and sleep
 * 8. Since rows hold their sum, changing a value would give rows already stored another meaning.
 */
#include "history/StateOptions.h"

#include "history/EnergyHistory.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(StateOptions, BatteryFlagsGiveTheStoredRawValues) {
    struct Case {
        bool charging, fully, external;
        qint64 raw;
    };
    for (const Case& c : std::vector<Case>{{true, false, true, 6},
                                           {false, true, true, 3},
                                           {false, false, false, 0},
                                           {true, true, false, 5},
                                           {true, true, true, 7}})
        EXPECT_EQ(StateOptions::fromBattery(c.charging, c.fully, c.external).rawValue(), c.raw)
            << c.charging << c.fully << c.external;
    EXPECT_EQ(StateOptions(StateOptions::sleep).rawValue(), 8);
}

TEST(StateOptions, SetOperationsWorkOnRawValues) {
    // Spelled out because a bare pair of braces would choose the default constructor instead of
    // the list one.
    const StateOptions empty{std::initializer_list<StateOptions::Member>{}};
    EXPECT_EQ(empty.rawValue(), 0);
    EXPECT_TRUE(empty.isEmpty());

    const StateOptions plugged{StateOptions::externalChargeCapable, StateOptions::charging};
    EXPECT_EQ(plugged.rawValue(), 6);
    EXPECT_EQ((plugged | StateOptions::fullyCharged).rawValue(), 7);
    EXPECT_EQ((plugged & StateOptions::charging).rawValue(), 4);
    EXPECT_EQ((plugged ^ StateOptions(3)).rawValue(), 5);
    EXPECT_EQ((plugged - StateOptions::charging).rawValue(), 2);
    EXPECT_TRUE(plugged.contains(StateOptions::charging));
    // 5 is fullyCharged and charging, and 6 has just the second of them; contains asks for all the
    // bits.
    EXPECT_FALSE(plugged.contains(StateOptions(5)));
    EXPECT_TRUE(StateOptions(StateOptions::charging).isSubset(plugged));
    EXPECT_TRUE(plugged.isSuperset(StateOptions::externalChargeCapable));
    EXPECT_TRUE(plugged.isDisjoint(StateOptions::sleep));
    // Bits beyond the four flags are kept, not masked away.
    EXPECT_EQ(StateOptions(1234).rawValue(), 1234);

    StateOptions s;
    s.insert(StateOptions::sleep);
    s.update(StateOptions::fullyCharged);
    s.remove(StateOptions::sleep);
    EXPECT_EQ(s, StateOptions::fullyCharged);
}

TEST(EnergyHistory, ComparesByPowerAlone) {
    EnergyHistory a{"Mail", 1.0, 2.5, std::nullopt, {}, 0, 0, 0, 0, 0};
    EnergyHistory b{"Music", 9.0, 2.5, QString("/opt/music"), {}, 1, 1, 1, 1, 1};
    EnergyHistory c{"Web", 0.0, 7.0, std::nullopt, {}, 0, 0, 0, 0, 0};
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a < b);
    // Mail's 2.5 sorts before Web's 7.0 although its second field, 1.0, is larger than Web's 0.0.
    std::vector<EnergyHistory> rows{c, a};
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows.front().processName, "Mail");
}

} // namespace
