#include "platform/sim/SimStatusBarService.h"

#include "platform/sim/SimStatusItem.h"

#include <algorithm>

SimStatusBarService::~SimStatusBarService() {
    // Items may outlive the service; they must not call back into it then.
    for (SimStatusItem* item : m_items)
        item->m_service = nullptr;
}

std::unique_ptr<StatusItem> SimStatusBarService::createItem(const QString& id) {
    auto item = std::make_unique<SimStatusItem>(id, this);
    m_items.push_back(item.get());
    ++m_created;
    return item;
}

SimStatusItem* SimStatusBarService::item(const QString& id) const {
    auto it = std::find_if(m_items.begin(), m_items.end(), [&](SimStatusItem* i) { return i->id() == id; });
    return it == m_items.end() ? nullptr : *it;
}

void SimStatusBarService::itemGone(SimStatusItem* item) {
    std::erase(m_items, item);
}
