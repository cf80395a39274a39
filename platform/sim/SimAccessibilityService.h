#pragma once
// A scriptable accessibility permission, granted unless a test withdraws it.

#include "platform/AccessibilityService.h"

#include <atomic>

class SimAccessibilityService : public AccessibilityService {
public:
    bool isProcessTrusted(bool prompt) override {
        if (prompt)
            ++m_prompts;
        return m_trusted;
    }
    void setTrusted(bool trusted) { m_trusted = trusted; }
    int prompts() const { return m_prompts; }

private:
    std::atomic<bool> m_trusted{true};
    std::atomic<int> m_prompts{0};
};
