#pragma once
// What a quit-apps rule does to its application when its delay runs out. Stored as the raw value.

#include <QString>
#include <optional>

enum class AppAction : int { quit = 0, hide = 1, forceQuit = 2 };

// Nothing for a stored value other than 0, 1 or 2.
inline std::optional<AppAction> appActionFromRawValue(qint64 rawValue) {
    if (rawValue < 0 || rawValue > 2)
        return std::nullopt;
    return static_cast<AppAction>(rawValue);
}

inline QString appActionName(AppAction action) {
    switch (action) {
    case AppAction::quit:
        return QStringLiteral("quit");
    case AppAction::hide:
        return QStringLiteral("hide");
    case AppAction::forceQuit:
        return QStringLiteral("forceQuit");
    }
    return {};
}
