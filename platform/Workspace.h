#pragma once
// The user's running applications: which are running, which one is in front, and the requests an
// application can be sent (quit, hide, force quit), plus opening links in the user's browser.

#include "platform/RunningApplication.h"

#include <QList>
#include <QObject>
#include <QUrl>
#include <optional>

class Workspace : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~Workspace() override = default;

    // Safe from any thread. In the order the applications were started.
    virtual QList<RunningApplicationPtr> runningApplications() = 0;
    // nullopt when the frontmost application cannot be known (no way to ask, or the query failed);
    // a null pointer when it is known that no application is in front.
    virtual std::optional<RunningApplicationPtr> frontmostApplication() = 0;

    // Each gives true when the request was delivered to that very process (an application that
    // has ended, or a pid now used by another process, is never reached).
    // Asks the application to quit the way a user would, so that it may save or refuse.
    virtual bool terminate(const RunningApplicationPtr& application) = 0;
    virtual bool hide(const RunningApplicationPtr& application) = 0;
    // Ends the process with no chance to save or refuse.
    virtual bool forceTerminate(const RunningApplicationPtr& application) = 0;
    // Opens a web or settings link with the user's default handler.
    virtual bool openURL(const QUrl& url) = 0;

signals:
    // May be emitted on any thread; connect with the default (auto) connection.
    void runningApplicationsChanged();
    void frontmostApplicationChanged();
};
