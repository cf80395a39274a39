#pragma once
// A record that a quit-apps timer acts on when it fires: a rule of the quit-apps list or an
// application scheduled by the quit-all mode.

#include <QMetaType>
#include <memory>

class AppsManager;

class AppsManagerApp {
public:
    virtual ~AppsManagerApp() = default;
    virtual void performAction(AppsManager& manager) = 0;
};

// What a quit-apps timer carries as its user information. Weak, so a timer never keeps a record
// alive that its list has dropped.
using AppsManagerAppRef = std::weak_ptr<AppsManagerApp>;
Q_DECLARE_METATYPE(AppsManagerAppRef)
