#pragma once
// The application under test on the sim platform: the platform bundle, settings store,
// notification centre, usage reporter and transformer registry that an AppDelegate borrows, and
// the environment that lends them to it.

#include "app/ValueTransformerRegistry.h"
#include "foundation/MainQueue.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UsageReporter.h"
#include "foundation/UserDefaults.h"
#include "platform/Platform.h"
#include "platform/sim/SimPlatform.h"
#include "shell/AppDelegate.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <memory>

struct AppDelegateKit {
    static inline const QString shippedDefaults = KORVALEN_SOURCE_DIR "/resources/DefaultSettings.plist";

    // An empty `settingsFile` keeps the settings in memory only.
    explicit AppDelegateKit(const QString& settingsFile = {})
        : defaults(settingsFile) {}

    // An empty `historyLocation` starts no history store. Terminating only counts.
    AppDelegate::Environment environment(QString defaultSettingsPath = shippedDefaults,
                                         QString historyLocation = {}) {
        return {*platform,
                defaults,
                center,
                MainQueue::shared(),
                reporter,
                transformers,
                std::move(defaultSettingsPath),
                {},
                {},
                [this] { ++terminations; },
                std::move(historyLocation)};
    }

    std::unique_ptr<Platform> platform = SimPlatform::create();
    UserDefaults defaults;
    NotificationCenter center;
    UsageReporter reporter;
    ValueTransformerRegistry transformers;
    int terminations = 0;
};

// One launch of the application: the kit and the delegate made over it.
struct AppDelegateLaunch : AppDelegateKit {
    explicit AppDelegateLaunch(const QString& settingsFile = {},
                               QString defaultSettingsPath = shippedDefaults, QString historyLocation = {})
        : AppDelegateKit(settingsFile)
        , delegate(environment(std::move(defaultSettingsPath), std::move(historyLocation))) {}

    AppDelegate delegate;
};

// Runs the event loop until `done` holds, at most a few seconds (reads hop through the pool).
template <typename Predicate>
bool spinUntil(Predicate done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}
