#pragma once
// The application's standing on a Linux desktop, through Qt. Linux has no application-level
// taskbar entry without a window, so "accessory" only records the policy: the application has no
// taskbar entry while it has no window open, and is reached through its status item or by
// launching it again.

#include "platform/ApplicationService.h"

#include <atomic>

class LinuxApplicationService : public ApplicationService {
public:
    ActivationPolicy activationPolicy() const override { return m_policy; }
    void setActivationPolicy(ActivationPolicy policy) override { m_policy = policy; }
    void activateIgnoringOtherApps() override;
    void beep() override;
    std::optional<QString> applicationName() const override;

private:
    std::atomic<ActivationPolicy> m_policy{ActivationPolicy::Regular};
};
