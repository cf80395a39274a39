/*
 * Publishes status items on a private D-Bus and looks at them from a second connection, as a tray
 * host would. Most bus tests start a mock watcher, create an item through the service, set its
 * image and title, then read its properties or call its methods through the probe. Replies and
 * registrations arrive through the event loop, so the tests wait on conditions and do not look
 * just once. The painter tests need no bus and check pixels, sizes and ratios directly.
 */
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
    // An error message or a reply without arguments becomes an invalid QVariant, whose toString()
    // is empty and whose toBool() is false.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    // Properties.Get wraps its result in a D-Bus variant, so the QVariant is unwrapped once more
    // to reach the value itself.
    return reply.arguments().first().value<QDBusVariant>().variant();
}

// Makes a black 24 x 12 image at ratio 2, thus 48 x 24 pixels, marked as a template so that its
// colour is replaced by the ink. The painter works in logical units, so the 24 x 12 rectangle
// covers the whole image. It is a temporary and has finished before the image is copied into the
// result.
StatusItem::Image templateImage() {
    QImage image(QSize(48, 24), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    QPainter(&image).fillRect(QRectF(0, 0, 24, 12), Qt::black);
    StatusItem::Image result{image, true, {}};
    // Drawn again at each ratio, like the battery frames.
    result.render = [](qreal ratio) {
        QImage again(QSize(int(24 * ratio), int(12 * ratio)), QImage::Format_ARGB32_Premultiplied);
        again.setDevicePixelRatio(ratio);
        again.fill(Qt::black);
        return again;
    };
    return result;
}

StatusNotifierItemAdaptor::PixmapList pixmapsOf(QDBusConnection& probe, const QString& service) {
    StatusNotifierItemAdaptor::PixmapList pixmaps;
    // Structured D-Bus values arrive as a QDBusArgument that is still marshalled; the streaming
    // operator for the list type decodes it.
    property(probe, service, "IconPixmap").value<QDBusArgument>() >> pixmaps;
    return pixmaps;
}

class StatusNotifierItemTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bus.isRunning());
        StatusNotifierItemAdaptor::registerTypes();
        probe = bus.connect("probe");
    }
    PrivateBus bus;
    // QDBusConnection has no default constructor, so it is built from a name here and SetUp()
    // assigns the connected one. Declared after the bus, it is destroyed before it.
    QDBusConnection probe{QString()};
};

TEST_F(StatusNotifierItemTest, RegistersWithTheWatcherAndPublishesEverySizeWithTheTitleInTheIcon) {
    ASSERT_TRUE(bus.startTemplate(KORVALEN_FIXTURES "/statusbar/status_notifier_watcher.py", watcherName));
    LinuxStatusBarService service(bus.address());
    std::unique_ptr<StatusItem> item = service.createItem("battery");
    // The service hands out the general StatusItem; the bus name that the probe needs is known to
    // the concrete type.
    auto* sni = dynamic_cast<StatusNotifierItem*>(item.get());
    ASSERT_NE(sni, nullptr);

    // Registration runs over the bus and may come later than createItem(), so the calls recorded
    // by the mock are searched until one carries this item's service name.
    ASSERT_TRUE(PrivateBus::waitFor([&] {
        for (const QVariantList& args :
             bus.mockCalls(watcherName, "/StatusNotifierWatcher", "RegisterStatusNotifierItem")) {
            if (!args.isEmpty() && args.first().toString() == sni->serviceName())
                return true;
        }
        return false;
    }));

    item->setImage(templateImage());
    item->setTitle("85% ", QFont("DejaVu Sans"));
    item->setToolTip("85%, 4:30 left");

    EXPECT_EQ(property(probe, sni->serviceName(), "Id").toString(), "battery");
    // The test session names no desktop whose host draws labels.
    EXPECT_EQ(property(probe, sni->serviceName(), "XAyatanaLabel").toString(), QString());
    EXPECT_FALSE(property(probe, sni->serviceName(), "ItemIsMenu").toBool());

    StatusNotifierItemAdaptor::ToolTip tip;
    property(probe, sni->serviceName(), "ToolTip").value<QDBusArgument>() >> tip;
    EXPECT_EQ(tip.description, "85%, 4:30 left");
    EXPECT_FALSE(tip.title.isEmpty());

    const StatusNotifierItemAdaptor::PixmapList pixmaps = pixmapsOf(probe, sni->serviceName());
    ASSERT_EQ(pixmaps.size(), 5);
    const QColor ink = StatusItemPainter::foregroundColor();
    for (int i = 0; i < pixmaps.size(); ++i) {
        const int height = StatusItemPainter::iconHeights()[i];
        const auto& pixmap = pixmaps[i];
        SCOPED_TRACE(height);
        EXPECT_EQ(pixmap.height, height);
        ASSERT_EQ(pixmap.argb.size(), pixmap.width * pixmap.height * 4);
        // Hosts fit icons into a square: the title above, the battery at the bottom in the ink.
        EXPECT_EQ(pixmap.width, height);
        // Finds the middle of the bottom row at four bytes a pixel, alpha first and then red. At
        // 22 x 22 that is (21 * 22 + 11) * 4 = 1892, with red at 1893.
        const int at = ((height - 1) * pixmap.width + pixmap.width / 2) * 4;
        EXPECT_EQ(quint8(pixmap.argb[at]), 255);
        EXPECT_EQ(quint8(pixmap.argb[at + 1]), ink.red());
        // Counts the mostly opaque pixels in the top third, where the title belongs. At height 22
        // these are rows 0 to 6, and more than 11 such pixels must be found.
        int titleInk = 0;
        for (int y = 0; y < height / 3; ++y) {
            for (int x = 0; x < pixmap.width; ++x)
                titleInk += quint8(pixmap.argb[(y * pixmap.width + x) * 4]) > 128;
        }
        EXPECT_GT(titleInk, height / 2);
    }
}

TEST_F(StatusNotifierItemTest, HostsThatDrawTheLabelGetTheTitleThereAndTheBareIcon) {
    ASSERT_TRUE(bus.startTemplate(KORVALEN_FIXTURES "/statusbar/status_notifier_watcher.py", watcherName));
    // The last argument makes the item hand its title to the host as a label. The item has a
    // connection of its own, apart from the probe's.
    StatusNotifierItem item("battery", bus.connect("item"), true);
    item.setImage(templateImage());
    item.setTitle("85% ", QFont("DejaVu Sans"));
    EXPECT_EQ(property(probe, item.serviceName(), "XAyatanaLabel").toString(), "85% ");
    StatusNotifierItemAdaptor::ToolTip tip;
    property(probe, item.serviceName(), "ToolTip").value<QDBusArgument>() >> tip;
    // No tooltip was set, so the title is used for its description.
    EXPECT_EQ(tip.description, "85% ");
    const StatusNotifierItemAdaptor::PixmapList pixmaps = pixmapsOf(probe, item.serviceName());
    ASSERT_EQ(pixmaps.size(), 5);
    // Without the title the icon is not fitted into a square: it keeps its 24 pixels of width at
    // height 22, and 48 at the size drawn at ratio 2.
    EXPECT_EQ(pixmaps[1].width, 24);
    EXPECT_EQ(pixmaps[1].height, 22);
    EXPECT_EQ(pixmaps[3].width, 48);
}

TEST_F(StatusNotifierItemTest, EachHostRequestReachesItsOwnSignal) {
    ASSERT_TRUE(bus.startTemplate(KORVALEN_FIXTURES "/statusbar/status_notifier_watcher.py", watcherName));
    LinuxStatusBarService service(bus.address());
    std::unique_ptr<StatusItem> item = service.createItem("battery");
    auto* sni = dynamic_cast<StatusNotifierItem*>(item.get());
    ASSERT_NE(sni, nullptr);
    QSignalSpy activated(item.get(), &StatusItem::activated);
    QSignalSpy secondary(item.get(), &StatusItem::secondaryActivated);
    QSignalSpy context(item.get(), &StatusItem::contextMenuRequested);

    // Distinct coordinates for two of the methods show whether a position reached the wrong
    // signal.
    for (const auto& [method, x, y] : {std::tuple{"Activate", 120, 4}, std::tuple{"ContextMenu", 0, 0},
                                       std::tuple{"SecondaryActivate", 130, 5}}) {
        QDBusMessage call =
            QDBusMessage::createMethodCall(sni->serviceName(), "/StatusNotifierItem", itemInterface, method);
        call << x << y;
        callAndWait(probe, call);
    }
    // The calls have been answered by now, and each spy must hold exactly one entry: a request
    // that also raised another's signal would bring that count to two.
    ASSERT_TRUE(PrivateBus::waitFor(
        [&] { return activated.size() == 1 && context.size() == 1 && secondary.size() == 1; }));
    EXPECT_EQ(activated[0][0].toPoint(), QPoint(120, 4));
    // QPoint(0, 0) is Qt's null point, so the origin that was sent arrives unchanged.
    EXPECT_TRUE(context[0][0].toPoint().isNull());
    EXPECT_EQ(secondary[0][0].toPoint(), QPoint(130, 5));
}

TEST_F(StatusNotifierItemTest, RegistersOnceAWatcherAppears) {
    LinuxStatusBarService service(bus.address());
    std::unique_ptr<StatusItem> item = service.createItem("battery");
    auto* sni = dynamic_cast<StatusNotifierItem*>(item.get());
    ASSERT_NE(sni, nullptr);
    // The watcher starts after the item exists, so the registration seen below can only follow
    // from its appearance on the bus.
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
        // One registration for each item: a shared one would leave the count at one, a repeated
        // one would take it past two.
        return bus.mockCalls(watcherName, "/StatusNotifierWatcher", "RegisterStatusNotifierItem").size() == 2;
    }));
}

TEST_F(StatusNotifierItemTest, ItemLeavesTheBusWithItsHandle) {
    ASSERT_TRUE(bus.startTemplate(KORVALEN_FIXTURES "/statusbar/status_notifier_watcher.py", watcherName));
    LinuxStatusBarService service(bus.address());
    std::unique_ptr<StatusItem> item = service.createItem("battery");
    const QString name = dynamic_cast<StatusNotifierItem*>(item.get())->serviceName();
    // The name must be seen on the bus first, or its absence after the reset would prove nothing.
    EXPECT_TRUE(probe.interface()->isServiceRegistered(name).value());
    item.reset();
    EXPECT_TRUE(PrivateBus::waitFor([&] { return !probe.interface()->isServiceRegistered(name).value(); }));
}

TEST(StatusItemPainter, TheTitleStandsLeftOfTheIconInTheForegroundColour) {
    const QImage composed =
        StatusItemPainter::iconAtHeight(templateImage(), "85% ", QFont("DejaVu Sans"), Qt::white, 22);
    EXPECT_EQ(composed.height(), 22);
    EXPECT_EQ(composed.devicePixelRatio(), 1);
    // At height 22 the icon is drawn at ratio 1 and takes 24 pixels; the title must add more than
    // 20 to its left.
    EXPECT_GT(composed.width(), 24 + 20);
    // The template is black, so a white pixel at the right edge, halfway down, shows that the icon
    // stands there and was given the foreground colour.
    EXPECT_EQ(composed.pixelColor(composed.width() - 1, 11), QColor(Qt::white));
    int inked = 0;
    // Leaves out the icon's 24 columns, so that the ink counted is the title's alone.
    for (int x = 0; x < composed.width() - 24; ++x) {
        for (int y = 0; y < composed.height(); ++y)
            inked += qAlpha(composed.pixel(x, y)) > 0;
    }
    EXPECT_GT(inked, 20);
}

TEST(StatusItemPainter, ImagesAreDrawnAtTheRatioThatFitsEachHeight) {
    QList<qreal> ratios;
    StatusItem::Image image = templateImage();
    auto draw = image.render;
    // Records the ratio and passes it on to the original callback, so the images come out as they
    // would without the recording.
    image.render = [&](qreal ratio) {
        ratios << ratio;
        return draw(ratio);
    };
    for (int height : StatusItemPainter::iconHeights())
        StatusItemPainter::iconAtHeight(image, {}, QFont(), Qt::black, height);
    // One redraw for each icon height, in the order of the heights. At ratio 3 the callback makes
    // 72 x 36 pixels where the stored image has 48 x 24.
    EXPECT_EQ(ratios, (QList<qreal>{1, 1, 1, 2, 3}));
}

TEST(StatusItemPainter, ColouredImagesKeepTheirColour) {
    StatusItem::Image red = templateImage();
    red.image.fill(QColor(252, 97, 103));
    red.isTemplate = false;
    // The callback paints black, so it is cleared to leave the red image as the one source of
    // pixels.
    red.render = {};
    EXPECT_EQ(StatusItemPainter::hostImage(red, Qt::white).pixelColor(0, 0), QColor(252, 97, 103));
    EXPECT_EQ(StatusItemPainter::hostImage(templateImage(), Qt::white).pixelColor(0, 0), QColor(Qt::white));
}

} // namespace
