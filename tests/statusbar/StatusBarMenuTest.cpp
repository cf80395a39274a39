// The drop-down window's own behaviour: its width, its separators and its command rows under the
// pointer and the keyboard.

#include "statusbar/StatusBarMenu.h"

#include <QApplication>
#include <QHoverEvent>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Command = StatusBarMenu::Command;

class StatusBarMenuTest : public ::testing::Test {
protected:
    // Only two panel slots receive a view. The others stay empty, which is what the separator test
    // relies on.
    StatusBarMenuTest() {
        for (auto panel : {StatusBarMenu::Panel::battery, StatusBarMenu::Panel::cpuUsage}) {
            auto* view = new QLabel("panel", menu.panelSlot(panel));
            menu.panelSlot(panel)->layout()->addWidget(view);
        }
    }
    ~StatusBarMenuTest() override { menu.hide(); }

    void open() {
        menu.popup(QPoint(40, 40));
        // Key events and focus need a window that is really on screen, so the helper waits for it
        // to be exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    }
    void press(Qt::Key key) {
        // Focus may sit on a command row or nowhere at all. Keys go where the user's would go,
        // with the menu itself as the fallback.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &menu;
        QTest::keyClick(target, key);
    }
    QPushButton* item(Command command) const { return menu.commandItem(command); }

    StatusBarMenu menu;
};

TEST_F(StatusBarMenuTest, ArrowsMoveTheHighlightAroundTheCommandRows) {
    open();
    EXPECT_EQ(menu.highlightedItem(), nullptr) << "none until chosen, as in a menu";
    struct Step {
        Qt::Key key;
        Command highlighted;
    };
    // With nothing highlighted, Down picks the first row. Up from the first row wraps to the last,
    // and Down from the last wraps back to the first.
    for (const Step& step :
         {Step{Qt::Key_Down, Command::showApplication}, Step{Qt::Key_Down, Command::showPreferences},
          Step{Qt::Key_Up, Command::showApplication}, Step{Qt::Key_Up, Command::quitApp},
          Step{Qt::Key_Down, Command::showApplication}}) {
        press(step.key);
        EXPECT_EQ(menu.highlightedItem(), item(step.highlighted))
            << StatusBarMenu::commandName(step.highlighted);
    }
}

TEST_F(StatusBarMenuTest, ReturnRunsTheHighlightedRowAndEscapeCloses) {
    QSignalSpy triggered(&menu, &StatusBarMenu::commandTriggered);
    open();
    press(Qt::Key_Return);
    EXPECT_EQ(triggered.size(), 0) << "nothing highlighted, nothing runs";
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    ASSERT_EQ(triggered.size(), 1);
    // Two presses of Down highlight the second row, so that is the command sent. Running it also
    // closes the menu.
    EXPECT_EQ(triggered[0][0].value<Command>(), Command::showPreferences);
    EXPECT_FALSE(menu.isOpen());

    open();
    press(Qt::Key_Escape);
    EXPECT_FALSE(menu.isOpen());
    // Still one: closing with Escape must not run a command.
    EXPECT_EQ(triggered.size(), 1);
}

TEST_F(StatusBarMenuTest, ThePointerHighlightsTheRowUnderIt) {
    open();
    // Hover events are sent straight to the row, so the result does not depend on where the real
    // pointer is.
    QHoverEvent enter(QEvent::HoverEnter, QPointF(5, 5), QPointF(5, 5), QPointF(-1, -1));
    QApplication::sendEvent(item(Command::showEnergySaverPreferences), &enter);
    EXPECT_EQ(menu.highlightedItem(), item(Command::showEnergySaverPreferences));
    QHoverEvent leave(QEvent::HoverLeave, QPointF(-1, -1), QPointF(-1, -1), QPointF(5, 5));
    QApplication::sendEvent(item(Command::showEnergySaverPreferences), &leave);
    EXPECT_EQ(menu.highlightedItem(), nullptr);
}

TEST_F(StatusBarMenuTest, OneFixedWidthAndOneSeparatorBelowEachShownPanel) {
    open();
    EXPECT_EQ(menu.width(), StatusBarMenu::fixedWidth);
    int separators = 0;
    QWidget* previous = nullptr;
    for (QWidget* row : menu.rows()) {
        // Rows that belong to empty panels stay in the list but are hidden, so they are skipped
        // before neighbours are compared.
        if (row->isHidden())
            continue;
        const bool isSeparator = row->objectName() == QLatin1String("separator");
        EXPECT_FALSE(isSeparator && previous && previous->objectName() == QLatin1String("separator"))
            << "two separators stacked";
        separators += isSeparator;
        // Holds the last visible row, so two separators with only hidden rows between them still
        // count as stacked.
        previous = row;
    }
    EXPECT_EQ(separators, 2) << "below the two panels that show something";
}

} // namespace
