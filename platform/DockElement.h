#pragma once
// One node of a dock's accessible tree: the dock's process, the accessibility bus name that
// serves its tree and the node's object path there.

#include <QString>

struct DockElement {
    qint64 pid = 0;
    QString service;
    QString path;

    bool operator==(const DockElement&) const = default;
};
