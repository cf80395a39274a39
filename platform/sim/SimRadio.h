#pragma once
// The state of a scriptable radio, shared by the sim Wi-Fi and Bluetooth services: present and on
// until a test says otherwise, with every switch request counted. Safe from any thread.

#include <mutex>

class SimRadio {
public:
    void setPowered(bool on);
    // Switch requests fail (and change nothing) while set.
    void setFailSwitches(bool fail);
    int switchRequests() const;

protected:
    bool isPresent() const;
    void setPresent(bool present);
    // On only while present.
    bool isPresentAndOn() const;
    // Counted; false, changing nothing, without the radio or while switches fail.
    bool requestPower(bool on);

private:
    mutable std::mutex m_mutex;
    bool m_present = true;
    bool m_powered = true;
    bool m_fail = false;
    int m_requests = 0;
};
