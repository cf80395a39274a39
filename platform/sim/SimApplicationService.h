#pragma once
// In-memory application standing: tests read the policy, activations and beeps.

#include "platform/ApplicationService.h"

#include <atomic>

class SimApplicationService : public ApplicationService {
public:
    ActivationPolicy activationPolicy() const override { return m_policy; }
    void setActivationPolicy(ActivationPolicy policy) override;
    void activateIgnoringOtherApps() override { ++m_activations; }
    void beep() override { ++m_beeps; }
    std::optional<QString> applicationName() const override { return QString("Korvalen"); }

    int activationCount() const { return m_activations; }
    int beepCount() const { return m_beeps; }
    int policyChangeCount() const { return m_policyChanges; }

private:
    std::atomic<ActivationPolicy> m_policy{ActivationPolicy::Regular};
    std::atomic<int> m_activations{0};
    std::atomic<int> m_beeps{0};
    std::atomic<int> m_policyChanges{0};
};
