#pragma once
// The application's standing on the desktop: whether it presents itself as a regular application
// or stays out of the way (accessory), bringing its windows forward, and the system beep.

#include <QString>
#include <optional>

class ApplicationService {
public:
    // Regular: a taskbar entry and the application's own menus while it has windows. Accessory: no
    // taskbar entry while no window is open; the status item is the way in.
    enum class ActivationPolicy { Regular, Accessory };

    virtual ~ApplicationService() = default;

    virtual ActivationPolicy activationPolicy() const = 0;
    virtual void setActivationPolicy(ActivationPolicy policy) = 0;
    // Brings the application's windows to the front, ignoring other applications.
    virtual void activateIgnoringOtherApps() = 0;
    virtual void beep() = 0;
    // The application's display name; absent when it has none.
    virtual std::optional<QString> applicationName() const = 0;
};
