#pragma once
// The power state a quit-apps rule is meant for. Stored and carried with the rule; the engine does
// not read it.

#include <QtGlobal>
#include <optional>

enum class PowerStateForAction : int { onBattery = 0, externalChargeCapable = 1, always = 2 };

// Nothing for a stored value other than 0, 1 or 2.
inline std::optional<PowerStateForAction> powerStateForActionFromRawValue(qint64 rawValue) {
    if (rawValue < 0 || rawValue > 2)
        return std::nullopt;
    return static_cast<PowerStateForAction>(rawValue);
}
