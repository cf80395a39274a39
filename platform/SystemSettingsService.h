#pragma once
// Opens the desktop's own settings pages.

class SystemSettingsService {
public:
    virtual ~SystemSettingsService() = default;
    // Opens the power settings; false when this desktop has none that we know how to open.
    virtual bool openPowerSettings() = 0;
};
