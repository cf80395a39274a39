#pragma once
// What a radio switch did: nothing to do, switched, or asked and refused.

enum class SwitchResult { unchanged, changed, failed };
