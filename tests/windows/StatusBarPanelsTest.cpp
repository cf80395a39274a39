// The panels in the status item's drop-down window, fed by a real status bar manager.

#include "windows/StatusBarPanels.h"

#include "foundation/QueueManager.h"
#include "platform/sim/SimBluetoothService.h"
#include "platform/sim/SimWiFiService.h"
#include "powersaving/FlightModeManager.h"
#include "statusbar/StatusBarFixture.h"
#include "statusbar/UsingSignificantTableCell.h"
#include "support/EnergySamplerKit.h"
#include "windows/FlightModeManagerControls.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTableWidget>
#include <QToolButton>

namespace {

// Joins a real status bar manager and real panels to simulated radios and a controllable energy
// sampler. The members are declared in order of use, with panels last, so it goes first on
// destruction, while everything it refers to is still there.
class StatusBarPanelsTest : public StatusBarFixture {
protected:
    StatusBarPanelsTest()
        : queues(&clock)
        , flight(wifi, bluetooth, defaults, center, queues)
        , controls(flight)
        , panels(
              *manager, *pref, controls, queues,
              [] {
                  // Fixed reader values, which the first test finds again in the battery panel:
                  // 5:40 as average time per charge, 17 cycles and 97% health.
                  return std::optional(StatusBarVC::ReaderValues{"5:40", 17, "Good", 97});
              },
              &energy.sampler, &energy.workspace) {
        // The panels already exist here, as they are made in the initialiser list, so they are in
        // place before the manager starts.
        manager->start();
        preferences->startObserving();
    }

    // Looks the label up in the manager's current menu on each call, so it also works after the
    // menu was rebuilt. A label that is not found gives "<missing>", which fails the comparison
    // instead of crashing the test.
    QString text(const char* name) const {
        auto* label = manager->statusBarMenu()->findChild<QLabel*>(name);
        return label ? label->text() : QStringLiteral("<missing>");
    }

    SimWiFiService wifi;
    SimBluetoothService bluetooth;
    QueueManager queues;
    FlightModeManager flight;
    FlightModeManagerControls controls;
    EnergySamplerKit energy;
    StatusBarPanels panels;
};

TEST_F(StatusBarPanelsTest, OpeningTheMenuFillsThePanelsInTheirSlots) {
    StatusBarMenu* menu = manager->statusBarMenu();
    ASSERT_NE(menu, nullptr);
    // One radio is switched off before the menu opens, so that the two buttons must show different
    // states and a mix-up between them would be noticed.
    bluetooth.setPowered(false);
    manager->menuWillOpen();

    EXPECT_EQ(panels.statusBarVC()->parentWidget(), menu->panelSlot(StatusBarMenu::Panel::battery));
    EXPECT_EQ(panels.statusBarFlightMode()->parentWidget(),
              menu->panelSlot(StatusBarMenu::Panel::flightMode));
    EXPECT_EQ(panels.statusBarCpuUsageVC()->parentWidget(), menu->panelSlot(StatusBarMenu::Panel::cpuUsage));
    EXPECT_EQ(panels.usingSignificantEnergyVC()->parentWidget(),
              menu->panelSlot(StatusBarMenu::Panel::usingSignificantEnergy));
    EXPECT_EQ(text("timeRemainingTitle"), "Time Until Empty");
    EXPECT_EQ(text("timeRemainingTextField"), "2:00");
    EXPECT_EQ(text("stateOfChargePercent"), "80%");
    // The same temperature in both units: 30.0 x 1.8 + 32 = 86.0.
    EXPECT_EQ(text("temperatureTextField"), "30.0℃ / 86.0℉");
    EXPECT_EQ(text("cycleCountTextField"), "17");
    EXPECT_EQ(text("stateOfHealthPercent"), "97%");
    EXPECT_EQ(text("averageTimePerCharge"), "5:40");
    StatusBarFlightMode* radios = panels.statusBarFlightMode();
    // The radios are asked on the radio queue; their answers come back to the main thread.
    queues.databaseSync([] {});
    // No event loop runs in this test, so the posted answers are delivered by hand before the
    // images are read.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(radios->imageName(radios->wifiStateButton()), "WifiEnabled");
    EXPECT_EQ(radios->imageName(radios->bluetoothStateButton()), "BluetoothDisabled");

    // The arguments are system, user and idle in that order. Three different numbers show that
    // none of them lands in another's label.
    emit manager->cpuUsageDidUpdate(10, 20, 70);
    EXPECT_EQ(text("cpuSystem"), "10.0%");
    EXPECT_EQ(text("cpuUser"), "20.0%");
    EXPECT_EQ(text("cpuIdle"), "70.0%");
    manager->menuDidClose();
}

TEST_F(StatusBarPanelsTest, TheEnergyPanelFollowsEachOpeningAndAQuitClosesTheWindow) {
    StatusBarMenu* menu = manager->statusBarMenu();
    // The sample is taken before the popup opens, and its two apps become the two rows of the
    // list.
    energy.sample({{3000, "Browser", 30, 6.0}, {3001, "Editor", 5, 3.5}});
    menu->popup(QPoint(10, 10));
    UsingSignificantEnergyVC* list = panels.usingSignificantEnergyVC();
    EXPECT_EQ(list->numberOfRows(), 2);
    EXPECT_EQ(list->height(), 84);
    auto* first = qobject_cast<UsingSignificantTableCell*>(list->tableView()->cellWidget(0, 0));
    ASSERT_NE(first, nullptr);
    // Quitting the app of the first row closes the popup, and the next opening lists what is left:
    // 2 - 1 = 1 row.
    first->quitApp()->click();
    EXPECT_FALSE(menu->isOpen());
    menu->popup(QPoint(10, 10));
    EXPECT_EQ(list->numberOfRows(), 1);
    menu->hide();
}

TEST_F(StatusBarPanelsTest, ANewReadingWhileOpenRefreshesTheBatteryPanel) {
    manager->menuWillOpen();
    // The menu stays open from here to the checks, so the new texts come from the delivered
    // reading and not from an opening.
    charging(55);
    deliver();
    EXPECT_EQ(text("timeRemainingTitle"), "Time Until Full");
    EXPECT_EQ(text("stateOfChargePercent"), "55%");
    EXPECT_EQ(panels.statusBarVC()->stateOfChargeConstraint(), 133);
    manager->menuDidClose();
}

TEST_F(StatusBarPanelsTest, PanelsFollowARebuiltMenu) {
    manager->menuWillOpen();
    manager->menuDidClose();
    manager->removeStatusItems();
    // Carries out pending deleteLater calls now, since no event loop runs here to do it. Widgets
    // of the removed menu that wait for deletion are thus gone before the new menu is built.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    manager->buildStatusMenu();
    ASSERT_NE(manager->statusBarMenu(), nullptr);
    manager->menuWillOpen();
    ASSERT_NE(panels.statusBarVC(), nullptr);
    // The panel has to sit in the slot of the new menu; the text check after it shows that it is
    // filled as well.
    EXPECT_EQ(panels.statusBarVC()->parentWidget(),
              manager->statusBarMenu()->panelSlot(StatusBarMenu::Panel::battery));
    EXPECT_EQ(text("stateOfChargePercent"), "80%");
    manager->menuDidClose();
}

} // namespace
