/*
 * Keeps the running applications as a list of shared pointers, and the hidden list, the frontmost
 * value and the request log refer to the same objects. terminate, hide and forceTerminate all go
 * through send, which changes the lists and logs the request under one lock. Signals are emitted
 * only after m_mutex is released, so a directly connected slot can call back into the workspace
 * without a deadlock.
 */
#include "platform/sim/SimWorkspace.h"

namespace {
RunningApplication::Info app(qint64 pid, const char* name, const char* id, const char* path,
                             const char* icon) {
    RunningApplication::Info info;
    info.processIdentifier = pid;
    info.localizedName = QString::fromUtf8(name);
    info.bundleIdentifier = QString::fromUtf8(id);
    info.bundleURL = QUrl::fromLocalFile(QString::fromUtf8(path));
    info.iconName = QString::fromUtf8(icon);
    return info;
}
} // namespace

SimWorkspace::SimWorkspace(bool withDefaultApplications) {
    // A set optional holding a null pointer means that no application is in front, while an empty
    // optional means unknown. Without this line a workspace without default applications would
    // start as unknown.
    m_frontmost = RunningApplicationPtr();
    if (!withDefaultApplications)
        return;
    launch(app(1200, "Korvalen", "com.korvalen.Korvalen", "/usr/bin/korvalen", "battery"));
    auto browser = launch(
        app(1201, "Web Browser", "org.example.Browser.desktop", "/usr/lib/browser/browser", "web-browser"));
    launch(
        app(1202, "Text Editor", "org.example.Editor.desktop", "/usr/bin/editor", "accessories-text-editor"));
    launch(app(1203, "Music", "org.example.Music.desktop", "/usr/bin/music", "audio-x-generic"));
    m_frontmost = browser;
}

QList<RunningApplicationPtr> SimWorkspace::runningApplications() {
    std::lock_guard lock(m_mutex);
    return m_running;
}

std::optional<RunningApplicationPtr> SimWorkspace::frontmostApplication() {
    std::lock_guard lock(m_mutex);
    return m_frontmost;
}

bool SimWorkspace::terminate(const RunningApplicationPtr& application) {
    return send(Request::Terminate, application);
}

bool SimWorkspace::hide(const RunningApplicationPtr& application) {
    return send(Request::Hide, application);
}

bool SimWorkspace::forceTerminate(const RunningApplicationPtr& application) {
    return send(Request::ForceTerminate, application);
}

bool SimWorkspace::openURL(const QUrl& url) {
    // An invalid URL is refused and not recorded, so openedURLs() holds valid ones only.
    if (!url.isValid())
        return false;
    std::lock_guard lock(m_mutex);
    m_opened.append(url);
    return true;
}

RunningApplicationPtr SimWorkspace::launch(RunningApplication::Info info) {
    RunningApplicationPtr application;
    {
        std::lock_guard lock(m_mutex);
        if (info.processIdentifier == 0)
            info.processIdentifier = m_nextPid++;
        // The pid check and the append below share one lock, so two threads cannot both launch
        // under the same pid.
        for (const auto& running : m_running) {
            if (running->processIdentifier() == info.processIdentifier)
                return nullptr;
        }
        // Keeps automatic pids above those given by the caller: after a launch with pid 2500 the
        // next automatic one is 2501, while 1203 leaves the counter at 2000.
        m_nextPid = std::max(m_nextPid, info.processIdentifier + 1);
        application = std::make_shared<const RunningApplication>(std::move(info));
        m_running.append(application);
    }
    emit runningApplicationsChanged();
    return application;
}

bool SimWorkspace::end(qint64 pid) {
    RunningApplicationPtr application;
    {
        std::lock_guard lock(m_mutex);
        for (const auto& running : m_running) {
            if (running->processIdentifier() == pid)
                application = running;
        }
    }
    if (!application)
        return false;
    bool frontmostEnded;
    {
        std::lock_guard lock(m_mutex);
        // Read before endLocked, which replaces a matching m_frontmost with null; read afterwards,
        // the comparison would fail and the second signal would be lost.
        frontmostEnded = m_frontmost && *m_frontmost == application;
        endLocked(application);
    }
    emit runningApplicationsChanged();
    if (frontmostEnded)
        emit frontmostApplicationChanged();
    return true;
}

void SimWorkspace::setFrontmost(const RunningApplicationPtr& application) {
    {
        std::lock_guard lock(m_mutex);
        // Null or an application that has ended counts as none in front, not as unknown. The
        // signal follows even when the value stays the same.
        m_frontmost = isRunningLocked(application) ? application : RunningApplicationPtr();
    }
    emit frontmostApplicationChanged();
}

void SimWorkspace::setNoFrontmost() {
    {
        std::lock_guard lock(m_mutex);
        m_frontmost = RunningApplicationPtr();
    }
    emit frontmostApplicationChanged();
}

void SimWorkspace::setFrontmostUnknown() {
    {
        std::lock_guard lock(m_mutex);
        // Empties the optional itself, unlike setNoFrontmost, which stores a null pointer in it.
        m_frontmost.reset();
    }
    emit frontmostApplicationChanged();
}

QList<SimWorkspace::SentRequest> SimWorkspace::sentRequests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
}

QList<QUrl> SimWorkspace::openedURLs() const {
    std::lock_guard lock(m_mutex);
    return m_opened;
}

bool SimWorkspace::isHidden(const RunningApplicationPtr& application) const {
    std::lock_guard lock(m_mutex);
    return m_hidden.contains(application);
}

// The caller must hold m_mutex, here and in endLocked; taking it again would deadlock. The search
// compares pointers, so an equal pid is not enough.
bool SimWorkspace::isRunningLocked(const RunningApplicationPtr& application) const {
    return application && m_running.contains(application);
}

bool SimWorkspace::endLocked(const RunningApplicationPtr& application) {
    // An application that is not running leaves the hidden list and the frontmost value untouched.
    // One that ends leaves all three places together, so neither of the others keeps pointing at
    // it.
    if (!m_running.removeOne(application))
        return false;
    m_hidden.removeAll(application);
    if (m_frontmost && *m_frontmost == application)
        m_frontmost = RunningApplicationPtr();
    return true;
}

bool SimWorkspace::send(Request request, const RunningApplicationPtr& application) {
    bool delivered;
    bool ended = false;
    bool frontmostEnded = false;
    {
        std::lock_guard lock(m_mutex);
        // Identity, not pid: a newcomer under a reused pid is never reached.
        delivered = isRunningLocked(application);
        if (delivered) {
            if (request == Request::Hide) {
                // Hiding twice keeps a single entry here, though both requests are logged below.
                if (!m_hidden.contains(application))
                    m_hidden.append(application);
            } else {
                frontmostEnded = m_frontmost && *m_frontmost == application;
                ended = endLocked(application);
            }
        }
        // Refused requests are logged as well, with delivered false, so a test can see that one
        // was sent to an application already gone.
        m_requests.append({request, application, delivered});
    }
    if (ended)
        emit runningApplicationsChanged();
    if (frontmostEnded)
        emit frontmostApplicationChanged();
    return delivered;
}
