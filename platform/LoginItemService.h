#pragma once
// Launch at login: whether the application is started when the user logs in, and switching it.

class LoginItemService {
public:
    virtual ~LoginItemService() = default;
    virtual bool isEnabled() const = 0;
    // False when the state could not be changed.
    virtual bool setEnabled(bool enabled) = 0;
};
