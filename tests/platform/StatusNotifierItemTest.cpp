#include "platform/linux/StatusNotifierItem.h"

#include "platform/linux/LinuxStatusBarService.h"
#include "platform/linux/StatusItemPainter.h"
#include "platform/linux/StatusNotifierItemAdaptor.h"
#include "support/PrivateBus.h"

#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QDBusVariant>
#include <QPainter>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

const QString watcherName = "org.kde.StatusNotifierWatcher";
const QString itemInterface = "org.kde.StatusNotifierItem";

// Asked without blocking the main thread: the item answers from it.
QDBusMessage callAndWait(QDBusConnection& connection, QDBusMessage message) {
    QDBusPendingCall pending = connection.asyncCall(message, 5000);
    PrivateBus::waitFor([&] { return pending.isFinished(); });
    return pending.reply();
}

QVariant property(QDBusConnection& connection, const QString& service, const QString& name) {
    QDBusMessage get = QDBusMessage::createMethodCall(service, "/StatusNotifierItem",
                                                      "org.freedesktop.DBus.Properties", "Get");
    get << itemInterface << name;
    const QDBusMessage reply = callAndWait(connection, get);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return reply.arguments().first().value<QDBusVariant>().variant();
}

StatusItem::Image templateImage() {
    QImage image(QSize(48, 24), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    QPainter(&image).fillRect(QRectF(0, 0, 24, 12), Qt::black);
    return {image, true};
}

class StatusNotifierItemTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bus.isRunning());
        StatusNotifierItemAdaptor::registerTypes();
        probe = bus.connect("probe");
    }
    PrivateBus bus;
    QDBusConnection probe{QString()};
};

TEST_F(StatusNotifierItemTest, RegistersWithTheWatcherAndCarriesTheTitle) {
    ASSERT_TRUE(bus.startTemplate(KORVALEN_FIXTURES "/statusbar/status_notifier_watcher.py", watcherName));
    LinuxStatusBarService service(bus.address());
    std::unique_ptr<StatusItem> item = service.createItem("battery");
    auto* sni = dynamic_cast<StatusNotifierItem*>(item.get());
    ASSERT_NE(sni, nullptr);

    ASSERT_TRUE(PrivateBus::waitFor([&] {
        for (const QVariantList& args :
             bus.mockCalls(watcherName, "/StatusNotifierWatcher", "RegisterStatusNotifierItem")) {
            if (!args.isEmpty() && args.first().toString() == sni->serviceName())
                return true;
        }
        return false;
    }));

    item->setImage(templateImage());
    item->setTitle("33.3℃ 85% ", QFont());

    EXPECT_EQ(property(probe, sni->serviceName(), "Id").toString(), "battery");
    EXPECT_EQ(property(probe, sni->serviceName(), "XAyatanaLabel").toString(),
              QString::fromUtf8("33.3℃ 85% "));
    EXPECT_FALSE(property(probe, sni->serviceName(), "ItemIsMenu").toBool());

    StatusNotifierItemAdaptor::ToolTip tip;
    property(probe, sni->serviceName(), "ToolTip").value<QDBusArgument>() >> tip;
    EXPECT_EQ(tip.description, QString::fromUtf8("33.3℃ 85% "));
    EXPECT_FALSE(tip.title.isEmpty());

    StatusNotifierItemAdaptor::PixmapList pixmaps;
    property(probe, sni->serviceName(), "IconPixmap").value<QDBusArgument>() >> pixmaps;
    ASSERT_EQ(pixmaps.size(), 1);
    EXPECT_EQ(pixmaps[0].width, 48);
    EXPECT_EQ(pixmaps[0].height, 24);
    ASSERT_EQ(pixmaps[0].argb.size(), 48 * 24 * 4);
    // ARGB in network order: the template's ink is fully opaque in the foreground colour.
    const QColor ink = StatusItemPainter::foregroundColor();
    EXPECT_EQ(quint8(pixmaps[0].argb[0]), 255);
    EXPECT_EQ(quint8(pixmaps[0].argb[1]), ink.red());
}

TEST_F(StatusNotifierItemTest, ActivationCarriesTheHostsPosition) {
    ASSERT_TRUE(bus.startTemplate(KORVALEN_FIXTURES "/statusbar/status_notifier_watcher.py", watcherName));
    LinuxStatusBarService service(bus.address());
    std::unique_ptr<StatusItem> item = service.createItem("battery");
    auto* sni = dynamic_cast<StatusNotifierItem*>(item.get());
    ASSERT_NE(sni, nullptr);
    QSignalSpy activated(item.get(), &StatusItem::activated);

    for (const auto& [method, x, y] : {std::tuple{"Activate", 120, 4}, std::tuple{"ContextMenu", 0, 0}}) {
        QDBusMessage call =
            QDBusMessage::createMethodCall(sni->serviceName(), "/StatusNotifierItem", itemInterface, method);
        call << x << y;
        callAndWait(probe, call);
    }
    ASSERT_TRUE(PrivateBus::waitFor([&] { return activated.size() == 2; }));
    EXPECT_EQ(activated[0][0].toPoint(), QPoint(120, 4));
    EXPECT_TRUE(activated[1][0].toPoint().isNull());
}

TEST_F(StatusNotifierItemTest, RegistersOnceAWatcherAppears) {
    LinuxStatusBarService service(bus.address());
    std::unique_ptr<StatusItem> item = service.createItem("battery");
    auto* sni = dynamic_cast<StatusNotifierItem*>(item.get());
    ASSERT_NE(sni, nullptr);
    ASSERT_TRUE(bus.startTemplate(KORVALEN_FIXTURES "/statusbar/status_notifier_watcher.py", watcherName));
    EXPECT_TRUE(PrivateBus::waitFor([&] {
        return !bus.mockCalls(watcherName, "/StatusNotifierWatcher", "RegisterStatusNotifierItem").isEmpty();
    }));
}

TEST_F(StatusNotifierItemTest, TwoItemsAreTwoServices) {
    ASSERT_TRUE(bus.startTemplate(KORVALEN_FIXTURES "/statusbar/status_notifier_watcher.py", watcherName));
    LinuxStatusBarService service(bus.address());
    std::unique_ptr<StatusItem> battery = service.createItem("battery");
    std::unique_ptr<StatusItem> flight = service.createItem("flightMode");
    const QString batteryName = dynamic_cast<StatusNotifierItem*>(battery.get())->serviceName();
    const QString flightName = dynamic_cast<StatusNotifierItem*>(flight.get())->serviceName();
    EXPECT_NE(batteryName, flightName);
    EXPECT_EQ(property(probe, batteryName, "Id").toString(), "battery");
    EXPECT_EQ(property(probe, flightName, "Id").toString(), "flightMode");
    EXPECT_TRUE(PrivateBus::waitFor([&] {
        return bus.mockCalls(watcherName, "/StatusNotifierWatcher", "RegisterStatusNotifierItem").size() == 2;
    }));
}

TEST_F(StatusNotifierItemTest, ItemLeavesTheBusWithItsHandle) {
    ASSERT_TRUE(bus.startTemplate(KORVALEN_FIXTURES "/statusbar/status_notifier_watcher.py", watcherName));
    LinuxStatusBarService service(bus.address());
    std::unique_ptr<StatusItem> item = service.createItem("battery");
    const QString name = dynamic_cast<StatusNotifierItem*>(item.get())->serviceName();
    EXPECT_TRUE(probe.interface()->isServiceRegistered(name).value());
    item.reset();
    EXPECT_TRUE(PrivateBus::waitFor([&] { return !probe.interface()->isServiceRegistered(name).value(); }));
}

TEST(StatusItemPainter, TrayImageHasTheTitleLeftOfTheIcon) {
    QFont font("DejaVu Sans");
    font.setPointSizeF(12);
    const QImage icon = StatusItemPainter::hostImage(templateImage(), Qt::black);
    const QImage composed = StatusItemPainter::composeTitleAndIcon("85%", font, icon, Qt::black);
    EXPECT_EQ(composed.devicePixelRatio(), 2);
    EXPECT_GT(composed.deviceIndependentSize().width(), 24 + 20);
    EXPECT_GE(composed.deviceIndependentSize().height(), 12);
    const int right = composed.width() - 1;
    const int middle = composed.height() / 2;
    EXPECT_EQ(composed.pixelColor(right, middle), QColor(Qt::black));
    int inked = 0;
    for (int x = 0; x < composed.width() - 48; ++x) {
        for (int y = 0; y < composed.height(); ++y)
            inked += qAlpha(composed.pixel(x, y)) > 0;
    }
    EXPECT_GT(inked, 20);
}

TEST(StatusItemPainter, ColouredImagesKeepTheirColour) {
    StatusItem::Image red = templateImage();
    red.image.fill(QColor(252, 97, 103));
    red.isTemplate = false;
    EXPECT_EQ(StatusItemPainter::hostImage(red, Qt::white).pixelColor(0, 0), QColor(252, 97, 103));
    EXPECT_EQ(StatusItemPainter::hostImage(templateImage(), Qt::white).pixelColor(0, 0), QColor(Qt::white));
}

} // namespace
