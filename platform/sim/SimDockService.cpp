#include "platform/sim/SimDockService.h"

namespace {
const QString listPath = QStringLiteral("/dock/list");
const QString tilePathPrefix = QStringLiteral("/dock/list/tile/");
} // namespace

class SimDockService::Observer : public DockObserver {
public:
    explicit Observer(std::shared_ptr<Watch> watch)
        : m_watch(std::move(watch)) {}

private:
    std::shared_ptr<Watch> m_watch;
};

bool SimDockService::isDock(const RunningApplication& application) const {
    return application.bundleIdentifier() == QLatin1String(dockBundleIdentifier);
}

const SimDockService::Dock* SimDockService::dockOf(const DockElement& element) const {
    const auto found = m_docks.constFind(element.pid);
    return found == m_docks.constEnd() ? nullptr : &*found;
}

std::optional<DockElement> SimDockService::tileList(qint64 pid) {
    if (!m_docks.contains(pid))
        return std::nullopt;
    return DockElement{pid, QStringLiteral("sim"), listPath};
}

std::optional<QRectF> SimDockService::frame(const DockElement& element) {
    const Dock* dock = dockOf(element);
    if (!dock)
        return std::nullopt;
    if (element.path == listPath)
        return m_listReadsFail ? std::nullopt : std::optional(dock->frame);
    if (!element.path.startsWith(tilePathPrefix))
        return std::nullopt;
    const int index = element.path.mid(tilePathPrefix.size()).toInt();
    if (index < 0 || index >= dock->tiles.size() || dock->tiles.at(index).failing)
        return std::nullopt;
    return dock->tiles.at(index).frame;
}

std::optional<QList<DockElement>> SimDockService::children(const DockElement& element) {
    const Dock* dock = dockOf(element);
    if (!dock || element.path != listPath || m_listReadsFail)
        return std::nullopt;
    QList<DockElement> tiles;
    for (int i = 0; i < dock->tiles.size(); ++i)
        tiles.append(DockElement{element.pid, element.service, tilePathPrefix + QString::number(i)});
    return tiles;
}

std::optional<QString> SimDockService::application(const DockElement& tile) {
    const Dock* dock = dockOf(tile);
    if (!dock || !tile.path.startsWith(tilePathPrefix))
        return std::nullopt;
    const int index = tile.path.mid(tilePathPrefix.size()).toInt();
    if (index < 0 || index >= dock->tiles.size() || dock->tiles.at(index).failing)
        return std::nullopt;
    return dock->tiles.at(index).application;
}

std::unique_ptr<DockObserver> SimDockService::observe(const DockElement& list,
                                                      std::function<void()> changed) {
    if (!m_docks.contains(list.pid))
        return nullptr;
    auto watch = std::make_shared<Watch>(Watch{list.pid, std::move(changed)});
    m_watches.push_back(watch);
    ++m_observersSet;
    return std::make_unique<Observer>(std::move(watch));
}

void SimDockService::setDock(qint64 pid, const QRectF& listFrame, const QList<Tile>& tiles) {
    m_docks.insert(pid, Dock{listFrame, tiles});
}

void SimDockService::removeDock(qint64 pid) {
    m_docks.remove(pid);
}

void SimDockService::fireChange(qint64 pid) {
    // Copied first: a callback may end watches.
    std::vector<std::shared_ptr<Watch>> watches;
    for (const auto& weak : m_watches)
        if (auto watch = weak.lock(); watch && watch->pid == pid)
            watches.push_back(watch);
    for (const auto& watch : watches)
        watch->changed();
}

int SimDockService::observerCount() const {
    int count = 0;
    for (const auto& weak : m_watches)
        count += weak.expired() ? 0 : 1;
    return count;
}

int SimDockService::observerCount(qint64 pid) const {
    int count = 0;
    for (const auto& weak : m_watches)
        if (auto watch = weak.lock(); watch && watch->pid == pid)
            ++count;
    return count;
}
