#pragma once
// In-memory launch-at-login state; tests can make switching fail.

#include "platform/LoginItemService.h"

#include <atomic>

class SimLoginItemService : public LoginItemService {
public:
    bool isEnabled() const override { return m_enabled; }
    bool setEnabled(bool enabled) override;

    void setFailing(bool failing) { m_failing = failing; }
    int setCount() const { return m_sets; }

private:
    std::atomic<bool> m_enabled{false};
    std::atomic<bool> m_failing{false};
    std::atomic<int> m_sets{0};
};
