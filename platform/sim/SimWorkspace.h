#pragma once
// A scripted workspace: tests and the demo launch and end fake applications (a pid may be reused
// by a later launch), choose the frontmost one (an application, none, or unknown), and read back
// the requests the program sent.

#include "platform/Workspace.h"

#include <mutex>

class SimWorkspace : public Workspace {
    Q_OBJECT
public:
    enum class Request { Terminate, Hide, ForceTerminate };
    struct SentRequest {
        Request request;
        RunningApplicationPtr application;
        bool delivered;
    };

    // With `withDefaultApplications`, this program (1200), a browser (1201, in front), an editor
    // (1202) and a music player (1203) are running.
    explicit SimWorkspace(bool withDefaultApplications = true);

    QList<RunningApplicationPtr> runningApplications() override;
    std::optional<RunningApplicationPtr> frontmostApplication() override;
    bool terminate(const RunningApplicationPtr& application) override;
    bool hide(const RunningApplicationPtr& application) override;
    bool forceTerminate(const RunningApplicationPtr& application) override;
    bool openURL(const QUrl& url) override;

    // Null when an application with that pid is still running. A pid of 0 takes the next free one.
    RunningApplicationPtr launch(RunningApplication::Info info);
    // Ends the application that runs under the pid; false when none does.
    bool end(qint64 pid);
    void setFrontmost(const RunningApplicationPtr& application);
    void setNoFrontmost();
    void setFrontmostUnknown();

    QList<SentRequest> sentRequests() const;
    QList<QUrl> openedURLs() const;
    bool isHidden(const RunningApplicationPtr& application) const;

private:
    bool isRunningLocked(const RunningApplicationPtr& application) const;
    bool endLocked(const RunningApplicationPtr& application);
    bool send(Request request, const RunningApplicationPtr& application);

    mutable std::mutex m_mutex;
    QList<RunningApplicationPtr> m_running;
    QList<RunningApplicationPtr> m_hidden;
    std::optional<RunningApplicationPtr> m_frontmost;
    QList<SentRequest> m_requests;
    QList<QUrl> m_opened;
    qint64 m_nextPid = 2000;
};
