#pragma once
// Switches the Wi-Fi interface's power for the flight-mode manager.

class WiFiService;

class WiFiManager {
public:
    explicit WiFiManager(WiFiService& wifi);

    // Blocking; false (and the failure printed) when the switch failed or there is no interface.
    bool setPower(bool on);

private:
    WiFiService& m_wifi;
};
