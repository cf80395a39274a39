#pragma once
// Receives the Dock tracker's report after each rebuild.

class DockItemManager;

class DockItemManagerDelegate {
public:
    virtual ~DockItemManagerDelegate() = default;
    virtual void dockItemManagerDidUpdate(DockItemManager& manager) = 0;
};
