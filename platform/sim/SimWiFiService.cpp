/*
 * Answers the Wi-Fi calls by passing each one on to an inherited radio helper.
 */
#include "platform/sim/SimWiFiService.h"

bool SimWiFiService::hasInterface() {
    return isPresent();
}

bool SimWiFiService::isPoweredOn() {
    return isPresentAndOn();
}

bool SimWiFiService::setPower(bool on) {
    return requestPower(on);
}

void SimWiFiService::setHasInterface(bool has) {
    setPresent(has);
}
