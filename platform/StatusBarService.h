#pragma once
// The desktop's status area: makes status items. An item stays shown while its handle lives.

#include "platform/StatusItem.h"

#include <memory>

class StatusBarService {
public:
    virtual ~StatusBarService() = default;
    // `id` names the item to the host (stable across runs, e.g. "battery").
    virtual std::unique_ptr<StatusItem> createItem(const QString& id) = 0;
};
