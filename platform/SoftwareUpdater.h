#pragma once
// Placeholder interface: the task that first needs this service declares what it offers.

class SoftwareUpdater {
public:
    virtual ~SoftwareUpdater() = default;
};
