#pragma once
// An in-memory status area: keeps track of the items that are shown, in the order they came.

#include "platform/StatusBarService.h"

#include <vector>

class SimStatusItem;

class SimStatusBarService : public StatusBarService {
public:
    ~SimStatusBarService() override;
    std::unique_ptr<StatusItem> createItem(const QString& id) override;

    // The item shown under `id`, or null.
    SimStatusItem* item(const QString& id) const;
    const std::vector<SimStatusItem*>& items() const { return m_items; }
    int createdCount() const { return m_created; }

private:
    friend class SimStatusItem;
    void itemGone(SimStatusItem* item);

    std::vector<SimStatusItem*> m_items;
    int m_created = 0;
};
