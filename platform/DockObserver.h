#pragma once
// A watch on a dock's tile list; destroying it ends the watch.

class DockObserver {
public:
    virtual ~DockObserver() = default;
};
