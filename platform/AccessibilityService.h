#pragma once
// The accessibility permission: whether the program may act on other programs' windows and on
// the desktop's settings.

class AccessibilityService {
public:
    virtual ~AccessibilityService() = default;

    // `prompt` asks the user to grant the permission when it is missing.
    virtual bool isProcessTrusted(bool prompt) = 0;
};
