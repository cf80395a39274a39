#pragma once
// The keyboard backlight's connection handle. Nothing reads or drives the backlight, so the class
// carries no behaviour.

#include <QtGlobal>

class KeyboardBacklightManager {
public:
    quint32 connect = 0;
};
