#pragma once
// The stored form of one quit-apps rule: what the QuitApps table holds. The rule itself, with its
// running application and timer, belongs to the quit-apps engine.

#include <QString>
#include <QUrl>

struct QuitAppRecord {
    QString appName;
    // The rule's identity.
    QUrl appUrl;
    QString appBundleIdentifier;
    qint64 appQuitMinutes = 10;
    // Raw values: 0 on battery, 1 external power, 2 always.
    int appPowerStateForAction = 2;
    bool appIsRelaunch = false;
    // Raw values: 0 quit, 1 hide, 2 force quit.
    int appAction = 0;

    bool operator==(const QuitAppRecord&) const = default;
};
