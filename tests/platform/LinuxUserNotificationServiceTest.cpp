// Notifications through org.freedesktop.Notifications, against python3-dbusmock on a private bus.

#include "platform/linux/LinuxUserNotificationService.h"

#include "support/PrivateBus.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>
#include <tuple>
#include <vector>

namespace {

const QString service = "org.freedesktop.Notifications";
const QString path = "/org/freedesktop/Notifications";

struct MarkupCase {
    const char* name;
    const char* capabilities; // empty: the template's defaults, which read markup
    const char* expectedBody;
};

class NotificationMarkupTest : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(NotificationMarkupTest, PostsTitleKorvalenWithTheBodyEscapedWhereMarkupIsRead) {
    const MarkupCase& c = GetParam();
    PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    const QString parameters =
        *c.capabilities ? QString(R"({"capabilities": "%1"})").arg(c.capabilities) : QString();
    ASSERT_TRUE(bus.startTemplate("notification_daemon", service, parameters));
    LinuxUserNotificationService notifications(bus.connect("notifications"));

    notifications.deliver("Korvalen", "20% <b>low</b> & \"hot\" \nTime left until empty: 1:05");
    ASSERT_TRUE(PrivateBus::waitFor([&] { return !notifications.shownIds().isEmpty(); }));

    const QList<QVariantList> calls = bus.mockCalls(service, path, "Notify");
    ASSERT_EQ(calls.size(), 1);
    const QVariantList& args = calls.first();
    ASSERT_EQ(args.size(), 8);
    EXPECT_EQ(args[0].toString(), "Korvalen"); // application name
    EXPECT_EQ(args[1].toUInt(), 0u);           // a new notification, not a replacement
    EXPECT_EQ(args[3].toString(), "Korvalen"); // title
    EXPECT_EQ(args[4].toString(), QString(c.expectedBody));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NotificationMarkupTest,
    ::testing::Values(
        MarkupCase{"MarkupServer", "",
                   "20% &lt;b&gt;low&lt;/b&gt; &amp; &quot;hot&quot; \nTime left until empty: 1:05"},
        MarkupCase{"PlainServer", "body", "20% <b>low</b> & \"hot\" \nTime left until empty: 1:05"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LinuxUserNotificationService, RemovingClosesOnlyTheStillShownOnesWePosted) {
    PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    ASSERT_TRUE(bus.startTemplate("notification_daemon", service));
    LinuxUserNotificationService notifications(bus.connect("notifications"));

    notifications.deliver("Korvalen", "first");
    notifications.deliver("Korvalen", "second");
    ASSERT_TRUE(PrivateBus::waitFor([&] { return notifications.shownIds().size() == 2; }));
    ASSERT_EQ(notifications.shownIds(), (QSet<uint>{1, 2}));

    // Someone other than the server cannot make us forget a notification.
    QDBusConnection forger = bus.connect("forger");
    QDBusMessage forged = QDBusMessage::createSignal(path, service, "NotificationClosed");
    forged << uint(2) << uint(2);
    ASSERT_TRUE(forger.send(forged));
    // A round trip on the same connection makes the bus route the forged signal before what follows.
    forger.interface()->isServiceRegistered(service);
    // The server closes the first one itself (dismissed by the user).
    ASSERT_TRUE(bus.emitMockSignal(service, path, service, "NotificationClosed", "uu", {uint(1), uint(2)}));
    ASSERT_TRUE(PrivateBus::waitFor([&] { return !notifications.shownIds().contains(1); }));
    EXPECT_EQ(notifications.shownIds(), QSet<uint>{2});

    notifications.removeAllDelivered();
    QList<QVariantList> closes;
    ASSERT_TRUE(PrivateBus::waitFor([&] {
        closes = bus.mockCalls(service, path, "CloseNotification");
        return !closes.isEmpty();
    }));
    ASSERT_EQ(closes.size(), 1);
    EXPECT_EQ(closes.first().value(0).toInt(), 2);
    EXPECT_TRUE(notifications.shownIds().isEmpty());

    notifications.removeAllDelivered();
    EXPECT_EQ(bus.mockCalls(service, path, "CloseNotification").size(), 1);
}

// A server that takes its time over every call (hung, or swapped out): the main thread goes on
// serving its events while a notification is posted, taken back and finally answered.
TEST(LinuxUserNotificationService, AServerThatDoesNotAnswerNeverHoldsUpTheMainThread) {
    PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    ASSERT_TRUE(bus.startTemplate("notification_daemon", service));
    for (const auto& [method, in, out, code] :
         {std::tuple("GetCapabilities", "", "as", "time.sleep(0.5); ret = ['body']"),
          std::tuple("Notify", "susssasa{sv}i", "u", "time.sleep(0.5); ret = 7"),
          std::tuple("CloseNotification", "u", "", "time.sleep(0.5)")}) {
        const QDBusMessage added =
            bus.call(service, path, "org.freedesktop.DBus.Mock", "AddMethod",
                     {service, QString(method), QString(in), QString(out), QString(code)});
        ASSERT_EQ(added.type(), QDBusMessage::ReplyMessage) << qPrintable(added.errorMessage());
    }
    LinuxUserNotificationService notifications(bus.connect("notifications"));

    QElapsedTimer clock;
    clock.start();
    notifications.deliver("Korvalen", "first");
    notifications.deliver("Korvalen", "second");
    notifications.removeAllDelivered();
    EXPECT_LT(clock.elapsed(), 500) << "the calls returned at once";

    // A timer on the main thread fires on time while the server sits on the calls.
    std::vector<qint64> ticks;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ticks.push_back(clock.elapsed()); });
    timer.start(100);
    // Asking the mock would wait for it too: the main thread only runs its loop until the server
    // is through with the calls (capabilities, two posts, two closes, half a second each).
    PrivateBus::waitFor([&] { return clock.elapsed() > 4000; }, 6000);
    timer.stop();
    ASSERT_GE(ticks.size(), 10u);
    for (size_t i = 1; i < ticks.size(); ++i)
        EXPECT_LT(ticks[i] - ticks[i - 1], 400) << "tick " << i;
    // Both posts waited for the capabilities and went out plain; taken back while they were being
    // posted, each was closed as soon as its id came.
    const QList<QVariantList> posts = bus.mockCalls(service, path, "Notify");
    ASSERT_EQ(posts.size(), 2);
    EXPECT_EQ(posts[0].value(4).toString(), "first");
    const QList<QVariantList> closes = bus.mockCalls(service, path, "CloseNotification");
    ASSERT_EQ(closes.size(), 2);
    EXPECT_EQ(closes.first().value(0).toUInt(), 7u);
    EXPECT_TRUE(notifications.shownIds().isEmpty());
}

TEST(LinuxUserNotificationService, NoServerIsNotACrash) {
    PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    LinuxUserNotificationService notifications(bus.connect("notifications"));
    notifications.deliver("Korvalen", "nobody listens");
    notifications.removeAllDelivered();
    EXPECT_TRUE(notifications.shownIds().isEmpty());
}

} // namespace
