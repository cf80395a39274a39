#pragma once
// The real desktop: sysfs, procfs, udev, D-Bus services and XDG folders.

#include "platform/Platform.h"

class LinuxPlatform {
public:
    static std::unique_ptr<Platform> create();
};
