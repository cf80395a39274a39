#pragma once
// The simulated machine: a laptop whose battery discharges from 80 % at about 10 W, a mains
// adapter, and a few running applications; every service is scriptable from tests and the demo.

#include "platform/Platform.h"

class SimPlatform {
public:
    static std::unique_ptr<Platform> create();
};
