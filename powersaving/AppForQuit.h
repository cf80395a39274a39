#pragma once
// An application that the quit-all mode has scheduled, with its pending timer. Never stored.
// Identity is the application's bundle path, for equality and hashing alike.

#include "platform/RunningApplication.h"
#include "powersaving/AppsManagerApp.h"

#include <QHashFunctions>
#include <QString>
#include <QUrl>
#include <memory>

class Timer;

class AppForQuit : public AppsManagerApp {
public:
    explicit AppForQuit(RunningApplicationPtr runningApp);
    ~AppForQuit() override;

    // Always set.
    const RunningApplicationPtr runningApp;
    std::shared_ptr<Timer> timer;

    // The cleaned path of a bundle URL: how applications are told apart; empty for no URL.
    static QString identityPath(const QUrl& bundleURL);
    const QString& identityPath() const { return m_identityPath; }

    void cancelTimer();
    void performAction(AppsManager& manager) override;
    QString description() const;

    bool operator==(const AppForQuit& other) const { return identityPath() == other.identityPath(); }

private:
    QString m_identityPath;
};

using AppForQuitPtr = std::shared_ptr<AppForQuit>;

inline size_t qHash(const AppForQuit& app, size_t seed = 0) {
    return qHash(app.identityPath(), seed);
}
