// The accessibility permission through the session's accessibility bus, against a dbusmock
// launcher on a private bus.

#include "platform/linux/LinuxAccessibilityService.h"

#include "support/PrivateBus.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// dbusmock takes either the name of a built-in template or, as here, the path of a Python file.
const QString launcher = QStringLiteral(KORVALEN_FIXTURES "/accessibility/a11y_bus.py");

// Trust needs three things at once: a launcher on the bus, its IsEnabled property set, and an
// address that can be reached. Each failing row breaks just one of them. With started false, the
// enabled and address fields go unused.
struct LauncherCase {
    const char* name;
    bool started;
    bool enabled;
    // Empty: the private bus itself stands in for the accessibility bus.
    const char* address;
    bool trusted;
};

void PrintTo(const LauncherCase& c, std::ostream* os) {
    *os << c.name;
}

const LauncherCase launcherCases[] = {
    {"EnabledAndReachable", true, true, "", true},
    {"Disabled", true, false, "", false},
    {"LauncherMissing", false, true, "", false},
    {"AddressLeadsNowhere", true, true, "unix:path=/nonexistent/korvalen-a11y", false},
};

class LinuxAccessibility : public ::testing::TestWithParam<LauncherCase> {};

TEST_P(LinuxAccessibility, TrustedOnlyWhenTheBusAnswersAndIsSwitchedOn) {
    const LauncherCase& c = GetParam();
    PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    if (c.started) {
        const QString address = *c.address ? QString::fromLatin1(c.address) : bus.address();
        // Handed to the template as JSON, so the launcher has its state before the service first
        // asks.
        const QJsonObject parameters{{"address", address}, {"IsEnabled", c.enabled}};
        ASSERT_TRUE(
            bus.startTemplate(launcher, "org.a11y.Bus",
                              QString::fromUtf8(QJsonDocument(parameters).toJson(QJsonDocument::Compact))));
    }
    LinuxAccessibilityService service(bus.connect("a11y"));
    // The argument must not change the answer. Both calls go to the same object, so this also
    // shows that the first leaves nothing behind that alters the second.
    EXPECT_EQ(service.isProcessTrusted(false), c.trusted);
    EXPECT_EQ(service.isProcessTrusted(true), c.trusted);
}

INSTANTIATE_TEST_SUITE_P(Launchers, LinuxAccessibility, ::testing::ValuesIn(launcherCases),
                         [](const auto& info) { return std::string(info.param.name); });

// connectToBus() returns a connection even when the bus can't be reached, so the service has to
// cope with one that isn't connected.
TEST(LinuxAccessibilityNoBus, WithoutASessionBusNothingIsTrusted) {
    LinuxAccessibilityService service(
        QDBusConnection::connectToBus("unix:path=/nonexistent/korvalen", "none"));
    EXPECT_FALSE(service.isProcessTrusted(false));
    // Qt keeps named connections until they are dropped by name; this one would otherwise stay
    // registered for the rest of the process.
    QDBusConnection::disconnectFromBus("none");
}

} // namespace
