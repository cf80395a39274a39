/*
 * Checks that a toggle button reports clicks to its owner without changing its own state. Each
 * case sets the state and the mouse flag, sends one mouse click and one Space key, and compares
 * the number of signals and the state afterwards.
 */
#include "windows/ToggleButton.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct ToggleRow {
    const char* name;
    bool on;
    bool enableMouseDown;
    bool clicks;
};

} // namespace

class ToggleButtonTest : public ::testing::TestWithParam<ToggleRow> {};

TEST_P(ToggleButtonTest, ClicksReachTheOwnerOnlyWhenOffAndEnabled) {
    const ToggleRow& row = GetParam();
    ToggleButton button(QStringLiteral("Day"));
    button.resize(80, 24);
    button.show();
    button.setOn(row.on);
    button.setEnableMouseDown(row.enableMouseDown);
    QSignalSpy clicked(&button, &QAbstractButton::clicked);

    QTest::mouseClick(&button, Qt::LeftButton);
    // Space goes to the button as the focused widget, the way a keyboard user would press it. The
    // flag has to block this route too, despite its name.
    button.setFocus();
    QTest::keyClick(&button, Qt::Key_Space);

    // One signal for the mouse and one for the key make 2; a button that is on or blocked gives 0.
    EXPECT_EQ(clicked.count(), row.clicks ? 2 : 0);
    // The click asks the owner; only the owner changes the state.
    EXPECT_EQ(button.isOn(), row.on);
}

INSTANTIATE_TEST_SUITE_P(Cases, ToggleButtonTest,
                         ::testing::Values(ToggleRow{"OffAndEnabled", false, true, true},
                                           ToggleRow{"OnIgnoresClicks", true, true, false},
                                           ToggleRow{"OffWhileBlocked", false, false, false},
                                           ToggleRow{"OnWhileBlocked", true, false, false}),
                         [](const ::testing::TestParamInfo<ToggleRow>& info) {
                             return std::string(info.param.name);
                         });

TEST(ToggleButtonBasics, StartsEnabledAndOff) {
    ToggleButton button;
    EXPECT_TRUE(button.isEnableMouseDown());
    EXPECT_FALSE(button.isOn());
    EXPECT_TRUE(button.isCheckable());
}
