#pragma once
// One running application of an energy sample: its pid, name, the tool's power figure and its
// processor use (percent of one processor), with the running application when it is known.

#include "platform/RunningApplication.h"

#include <QIcon>
#include <QString>

struct ApplicationItem {
    QString pid;
    QString name;
    double power = 0;
    double cpu = 0;
    RunningApplicationPtr application;

    // The application's icon; none without an application. Main thread (see RunningApplication).
    QIcon icon() const;
    // "pid: …, name: …, power: …, cpu: …".
    QString description() const;
    // Field by field; applications (and so their icons) by identity.
    bool operator==(const ApplicationItem&) const = default;
};
