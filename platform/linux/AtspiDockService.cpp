#include "platform/linux/AtspiDockService.h"

#include "platform/linux/AtspiDockObserver.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QFileInfo>
#include <QUuid>
#include <deque>
#include <limits>

namespace {

const QString registryService = QStringLiteral("org.a11y.atspi.Registry");
const QString rootPath = QStringLiteral("/org/a11y/atspi/accessible/root");
const QString accessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");
const QString componentInterface = QStringLiteral("org.a11y.atspi.Component");

// AT-SPI roles of the buttons that stand for applications.
constexpr uint rolePushButton = 43;
constexpr uint roleToggleButton = 62;
// AT-SPI's screen coordinate type.
constexpr uint coordTypeScreen = 0;
// How much of a dock's tree is searched for its tile list.
constexpr int maxSearchDepth = 10;
constexpr int maxSearchNodes = 400;

bool isTileRole(uint role) {
    return role == rolePushButton || role == roleToggleButton;
}

std::optional<QList<std::pair<QString, QString>>> references(const QDBusMessage& reply) {
    if (reply.arguments().isEmpty() || !reply.arguments().at(0).canConvert<QDBusArgument>())
        return std::nullopt;
    const QDBusArgument argument = reply.arguments().at(0).value<QDBusArgument>();
    if (argument.currentSignature() != QLatin1String("a(so)"))
        return std::nullopt;
    QList<std::pair<QString, QString>> result;
    argument.beginArray();
    while (!argument.atEnd()) {
        QString service;
        QDBusObjectPath path;
        argument.beginStructure();
        argument >> service >> path;
        argument.endStructure();
        result.append({service, path.path()});
    }
    argument.endArray();
    return result;
}

} // namespace

QStringList AtspiDockService::defaultDockPrograms() {
    return {QStringLiteral("xfce4-panel")};
}

AtspiDockService::AtspiDockService(QDBusConnection sessionBus, QStringList dockPrograms, int timeoutMs)
    : m_sessionBus(std::move(sessionBus))
    , m_dockPrograms(std::move(dockPrograms))
    , m_timeoutMs(timeoutMs)
    , m_connectionName(QStringLiteral("korvalen-a11y-") + QUuid::createUuid().toString(QUuid::Id128)) {}

AtspiDockService::~AtspiDockService() {
    if (m_connected)
        QDBusConnection::disconnectFromBus(m_connectionName);
}

bool AtspiDockService::isDock(const RunningApplication& application) const {
    const QString program = QFileInfo(application.bundleURL().toLocalFile()).fileName();
    QString desktopId = application.bundleIdentifier();
    if (desktopId.endsWith(QLatin1String(".desktop")))
        desktopId.chop(int(sizeof(".desktop")) - 1);
    return (!program.isEmpty() && m_dockPrograms.contains(program)) ||
           (!desktopId.isEmpty() && m_dockPrograms.contains(desktopId));
}

bool AtspiDockService::connectBus() {
    if (m_connected)
        return true;
    QDBusMessage request =
        QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                       QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
    const QDBusMessage reply = m_sessionBus.call(request, QDBus::Block, m_timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    const QString address = reply.arguments().at(0).toString();
    if (address.isEmpty())
        return false;
    QDBusConnection bus = QDBusConnection::connectToBus(address, m_connectionName);
    if (!bus.isConnected()) {
        QDBusConnection::disconnectFromBus(m_connectionName);
        return false;
    }
    m_connected = true;
    return true;
}

std::optional<QDBusMessage> AtspiDockService::call(const QString& service, const QString& path,
                                                   const QString& interface, const QString& method,
                                                   const QVariantList& arguments) {
    if (!connectBus())
        return std::nullopt;
    if (const auto stalled = m_stalled.constFind(service); stalled != m_stalled.constEnd()) {
        if (!stalled->hasExpired())
            return std::nullopt;
        m_stalled.erase(stalled);
    }
    QDBusMessage request = QDBusMessage::createMethodCall(service, path, interface, method);
    request.setArguments(arguments);
    QDBusConnection bus(m_connectionName);
    QDBusMessage reply = bus.call(request, QDBus::Block, m_timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        if (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NoReply") ||
            reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.Timeout"))
            m_stalled.insert(service, QDeadlineTimer(stalledPeerMs));
        if (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.Disconnected")) {
            // The accessibility bus went away (its launcher ended): find it again next time.
            QDBusConnection::disconnectFromBus(m_connectionName);
            m_connected = false;
            m_eventsRegistered = false;
        }
        return std::nullopt;
    }
    return reply;
}

std::optional<QString> AtspiDockService::serviceOf(qint64 pid) {
    const auto reply = call(registryService, rootPath, accessibleInterface, QStringLiteral("GetChildren"));
    const auto applications = reply ? references(*reply) : std::nullopt;
    if (!applications)
        return std::nullopt;
    std::optional<QString> found;
    // The last one wins when a process serves more than one tree.
    for (const auto& [service, path] : *applications) {
        auto known = m_pids.constFind(service);
        if (known == m_pids.constEnd()) {
            const auto answer =
                call(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                     QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetConnectionUnixProcessID"),
                     {service});
            if (!answer || answer->arguments().isEmpty())
                continue;
            known = m_pids.insert(service, answer->arguments().at(0).toLongLong());
        }
        if (*known == pid)
            found = service;
    }
    return found;
}

std::optional<uint> AtspiDockService::role(const DockElement& element) {
    const auto reply = call(element.service, element.path, accessibleInterface, QStringLiteral("GetRole"));
    if (!reply || reply->arguments().isEmpty())
        return std::nullopt;
    return reply->arguments().at(0).toUInt();
}

std::optional<DockElement> AtspiDockService::tileList(qint64 pid) {
    const auto service = serviceOf(pid);
    if (!service)
        return std::nullopt;
    // Breadth first from the application's root; buttons are leaves for this search.
    std::deque<std::pair<DockElement, int>> queue{{DockElement{pid, *service, rootPath}, 0}};
    std::optional<DockElement> best;
    int bestCount = 0;
    int visited = 0;
    while (!queue.empty() && visited < maxSearchNodes) {
        auto [node, depth] = queue.front();
        queue.pop_front();
        ++visited;
        const auto kids = children(node);
        if (!kids)
            continue;
        int tiles = 0;
        for (const DockElement& kid : *kids) {
            const auto kidRole = role(kid);
            if (!kidRole)
                continue;
            if (isTileRole(*kidRole))
                ++tiles;
            else if (depth + 1 < maxSearchDepth)
                queue.emplace_back(kid, depth + 1);
        }
        // On a tie the later list wins: a taskbar follows the panel's own menu button.
        if (tiles > 0 && tiles >= bestCount) {
            best = node;
            bestCount = tiles;
        }
    }
    return best;
}

std::optional<QRectF> AtspiDockService::frame(const DockElement& element) {
    const auto reply = call(element.service, element.path, componentInterface, QStringLiteral("GetExtents"),
                            {QVariant::fromValue(coordTypeScreen)});
    if (!reply || reply->arguments().isEmpty() || !reply->arguments().at(0).canConvert<QDBusArgument>())
        return std::nullopt;
    const QDBusArgument argument = reply->arguments().at(0).value<QDBusArgument>();
    if (argument.currentSignature() != QLatin1String("(iiii)"))
        return std::nullopt;
    int x = 0, y = 0, width = 0, height = 0;
    argument.beginStructure();
    argument >> x >> y >> width >> height;
    argument.endStructure();
    // GTK answers the least integer for a button not laid out yet (a window that just opened).
    if (x == std::numeric_limits<int>::min() || y == std::numeric_limits<int>::min() || width <= 0 ||
        height <= 0)
        return std::nullopt;
    return QRectF(x, y, width, height);
}

std::optional<QList<DockElement>> AtspiDockService::children(const DockElement& element) {
    const auto reply =
        call(element.service, element.path, accessibleInterface, QStringLiteral("GetChildren"));
    const auto found = reply ? references(*reply) : std::nullopt;
    if (!found)
        return std::nullopt;
    QList<DockElement> result;
    for (const auto& [service, path] : *found)
        result.append(DockElement{element.pid, service, path});
    return result;
}

std::optional<QString> AtspiDockService::application(const DockElement& tile) {
    const auto reply = call(tile.service, tile.path, QStringLiteral("org.freedesktop.DBus.Properties"),
                            QStringLiteral("Get"), {accessibleInterface, QStringLiteral("Name")});
    if (!reply || reply->arguments().isEmpty())
        return std::nullopt;
    return reply->arguments().at(0).value<QDBusVariant>().variant().toString();
}

void AtspiDockService::registerEvents() {
    if (m_eventsRegistered)
        return;
    // Toolkits send only the events that some client registered for.
    bool registered = true;
    for (const char* event : {"object:children-changed", "object:bounds-changed", "object:state-changed"}) {
        const QString registry = QStringLiteral("/org/a11y/atspi/registry");
        const QString interface = QStringLiteral("org.a11y.atspi.Registry");
        if (!call(registryService, registry, interface, QStringLiteral("RegisterEvent"),
                  {QString::fromLatin1(event), QStringList(), QString()}) &&
            !call(registryService, registry, interface, QStringLiteral("RegisterEvent"),
                  {QString::fromLatin1(event)}))
            registered = false;
    }
    m_eventsRegistered = registered;
}

std::unique_ptr<DockObserver> AtspiDockService::observe(const DockElement& list,
                                                        std::function<void()> changed) {
    if (!connectBus())
        return nullptr;
    registerEvents();
    auto observer = std::make_unique<AtspiDockObserver>(QDBusConnection(m_connectionName), list.service,
                                                        std::move(changed));
    if (!observer->isConnected())
        return nullptr;
    return observer;
}
