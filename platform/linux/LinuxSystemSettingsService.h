#pragma once
// The Linux desktop has no reduce-transparency setting to read or flip: the service reports it
// unavailable, so the power-saving switch stays off and hidden.

#include "platform/SystemSettingsService.h"

class LinuxSystemSettingsService : public SystemSettingsService {
public:
    bool hasReduceTransparency() const override { return false; }
    std::optional<QByteArray> readReduceTransparencyOutput() override { return std::nullopt; }
    bool toggleReduceTransparency() override { return false; }
};
