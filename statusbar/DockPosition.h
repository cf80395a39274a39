#pragma once
// The screen edge the Dock sits on.

enum class DockPosition { left = 0, right = 1, bottom = 2, none = 3 };
