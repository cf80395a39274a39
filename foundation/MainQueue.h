#pragma once
// The main queue: work runs on the Qt event loop of the application's main thread.

#include "foundation/DispatchQueue.h"

class MainQueue : public DispatchQueue {
public:
    static MainQueue& shared();
    void async(DispatchWork work) override;
    // Runs inline when called on the main thread.
    void sync(DispatchWork work) override;
    static bool isMainThread();
};
