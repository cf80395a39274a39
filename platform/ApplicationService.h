#pragma once
// Placeholder interface: the task that first needs this service declares what it offers.

class ApplicationService {
public:
    virtual ~ApplicationService() = default;
};
