#pragma once
// The look of the mutually exclusive section and interval buttons of the energy page: a row of
// joined segments, the chosen one filled with the accent colour and titled in white. Follows the
// palette, so it reads in light and dark themes alike.

#include <QString>

inline QString segmentStyleSheet() {
    return QStringLiteral(
        "ToggleButton { padding: 4px 16px; min-height: 18px; border: 1px solid palette(mid); "
        "background: palette(button); color: palette(button-text); border-radius: 0px; }"
        "ToggleButton:checked { background: rgb(21, 126, 251); color: white; border-color: rgb(21, 126, "
        "251); }"
        "ToggleButton[segment=\"first\"] { border-top-left-radius: 5px; border-bottom-left-radius: 5px; }"
        "ToggleButton[segment=\"last\"] { border-top-right-radius: 5px; border-bottom-right-radius: 5px; }");
}
