/*
 * Checks the two ways an ink colour is found: from the colours a tray advertises on a private X
 * server, and from a colour scheme number. The portal's number arrives later through a callback,
 * so that test must run the event loop. In each way, having no answer is std::nullopt, not a
 * default colour.
 */
#include "platform/linux/PanelForeground.h"

#include "support/PrivateBus.h"
#include "support/PrivateXServer.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

namespace {

TEST(PanelForeground, TheTraysAdvertisedForegroundIsTheInk) {
    PrivateXServer server;
    if (!server.isRunning())
        GTEST_SKIP() << "no Xvfb";
    EXPECT_EQ(PanelForeground::trayForeground(server.connection(), 0), std::nullopt) << "no tray yet";

    const quint32 tray = server.createWindow(0, false);
    xcb_set_selection_owner(server.connection(), tray, server.atom("_NET_SYSTEM_TRAY_S0"), XCB_CURRENT_TIME);
    xcb_flush(server.connection());
    EXPECT_EQ(PanelForeground::trayForeground(server.connection(), 0), std::nullopt)
        << "a tray without colours";

    // xfce4-panel's dark panel: foreground, error, warning and success all 238, 238, 236.
    QList<quint32> colours;
    // Channels are 16 bits wide, so 238 is written as 238 * 257 = 61166 and 236 as 60652; the
    // first three values are the foreground.
    for (int i = 0; i < 4; ++i)
        colours << 61166 << 61166 << 60652;
    server.setWindowProperty(tray, "_NET_SYSTEM_TRAY_COLORS", XCB_ATOM_CARDINAL, colours);
    EXPECT_EQ(PanelForeground::trayForeground(server.connection(), 0), QColor(238, 238, 236));
}

TEST(PanelForeground, TheColourSchemeChoosesTheInk) {
    EXPECT_EQ(PanelForeground::inkForColorScheme(1), QColor(238, 238, 236)) << "prefers dark";
    EXPECT_EQ(PanelForeground::inkForColorScheme(2), QColor(46, 52, 54)) << "prefers light";
    EXPECT_EQ(PanelForeground::inkForColorScheme(0), std::nullopt) << "no preference";
}

} // namespace

namespace {

// The portal is asked without waiting; the answer (here: none, no portal runs) comes from the loop.
TEST(PanelForeground, ThePortalIsAskedWithoutWaiting) {
    PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    bool answered = false;
    // Starts at a value the callback must overwrite, so the final nullopt can only have come from
    // the answer.
    std::optional<uint> scheme = 7;
    PanelForeground::readPortalColorScheme(bus.connect("portal"), [&](std::optional<uint> s) {
        answered = true;
        scheme = s;
    });
    EXPECT_FALSE(answered);
    ASSERT_TRUE(PrivateBus::waitFor([&] { return answered; }));
    EXPECT_EQ(scheme, std::nullopt);
}

} // namespace
