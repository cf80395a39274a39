#pragma once
// Receives each processor-load sample of SystemInformation, as percentages of the interval's ticks.

class SystemInformationDelegate {
public:
    virtual ~SystemInformationDelegate() = default;
    virtual void systemInformationDidUpdate(double system, double user, double idle) = 0;
};
