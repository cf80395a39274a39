/*
 * Builds what a preferences window works with and hands it over as a PreferencesEnvironment, so a
 * test can open the window, use its controls and read what was recorded. open() creates the window
 * from environment(), whose hooks write to the kit's counters and lists and take their answers
 * from savePath and choice. Such an answer must be set before the action that asks for it. set()
 * changes a setting and runs the queued events before it returns. The environment points back into
 * the kit, so the kit must outlive the window and stay at its address.
 */
#pragma once
// The preferences window over the real settings store (in memory, with the shipped defaults), the
// real quit-apps engine on the sim workspace, sim platform services, a manual clock, and scripted
// dialogs that record what they were asked.

#include "app/PreferencesManager.h"
#include "app/ValueTransformerRegistry.h"
#include "foundation/ManualClock.h"
#include "foundation/NotificationCenter.h"
#include "foundation/PropertyList.h"
#include "foundation/QueueManager.h"
#include "foundation/UsageReporter.h"
#include "foundation/UserDefaults.h"
#include "platform/sim/SimAccessibilityService.h"
#include "platform/sim/SimInstalledApplications.h"
#include "platform/sim/SimLoginItemService.h"
#include "platform/sim/SimSoftwareUpdater.h"
#include "platform/sim/SimSystemSettingsService.h"
#include "platform/sim/SimWorkspace.h"
#include "powersaving/AppsManager.h"
#include "windows/PreferencesEnvironment.h"
#include "windows/PreferencesStoryboard.h"
#include "windows/PreferencesViewController.h"

#include <QCoreApplication>
#include <QStringList>
#include <memory>

struct PreferencesKit {
    struct Message {
        PreferencesEnvironment::MessageKind kind;
        QString text;
        QString detail;
    };

    PreferencesKit()
        : queues(&clock)
        , pref(defaults, center)
        , apps(
              workspace, pref, [] { return nullptr; }, nullptr, [] { return false; }, center, clock, queues) {
        // The shipped defaults are registered before pref starts observing, so observation begins
        // with them in place.
        const auto shipped =
            PropertyList::readFile(QStringLiteral(KORVALEN_SOURCE_DIR "/resources/DefaultSettings.plist"));
        defaults.registerDefaults(shipped->toMap());
        pref.startObservingDefaults();
        ValueTransformerRegistry::registerLabelTransformers(transformers);
        usage.start({}, {UsageReporter::Service::UsageEvents});
        usage.setServiceEnabled(UsageReporter::Service::UsageEvents, true);
        // The panes decide: the reporter records whatever they send.
        usage.setAllowed([] { return true; });
        // The list is deliberately unsorted. "alfred" and "Alfred" differ only in case but have
        // separate identifiers and paths, and three entries have an empty icon name.
        installed.setApplications({
            {"Text Editor", "org.example.Editor.desktop", QUrl::fromLocalFile("/usr/bin/editor"),
             "accessories-text-editor"},
            {"Music", "org.example.Music.desktop", QUrl::fromLocalFile("/usr/bin/music"), "audio-x-generic"},
            {"alfred", "org.example.alfred.desktop", QUrl::fromLocalFile("/usr/bin/alfred"), ""},
            {"Zoom", "org.example.Zoom.desktop", QUrl::fromLocalFile("/usr/bin/zoom"), ""},
            {"Alfred", "org.example.Alfred.desktop", QUrl::fromLocalFile("/opt/Alfred/alfred"), ""},
        });
    }
    // The window goes first, while the services it refers to are alive. The pump then delivers
    // events still queued by its closing, before the other members are destroyed.
    ~PreferencesKit() {
        window.reset();
        pump();
    }

    // Each call gives a new environment over the same members, so windows opened one after another
    // share settings and records. The hooks capture this.
    PreferencesEnvironment environment() {
        PreferencesEnvironment env(defaults, pref, transformers, usage, queues);
        env.loginItem = &login;
        env.accessibility = &accessibility;
        env.systemSettings = &settings;
        env.updater = &updater;
        env.installedApplications = &installed;
        env.appsManager = [this] { return &apps; };
        env.showPermissionAlert = [this] { ++permissionAlerts; };
        env.beep = [this] { ++beeps; };
        // Records the proposed name and answers at once without a dialog. The answer is nullopt
        // unless the test has set savePath.
        env.saveFile = [this](QWidget*, const QString& proposed) {
            proposedNames << proposed;
            return savePath;
        };
        env.message = [this](QWidget*, PreferencesEnvironment::MessageKind kind, const QString& text,
                             const QString& detail) {
            messages.push_back({kind, text, detail});
        };
        // Calls done before returning, so the choice has been handled when the hook ends. An unset
        // choice arrives as nullopt.
        env.chooseApplication = [this](QWidget*, const QList<InstalledApplication>& offered,
                                       std::function<void(std::optional<InstalledApplication>)> done) {
            offeredCount = int(offered.size());
            done(choice);
        };
        return env;
    }

    // A second call builds the new window before the old one is destroyed. The returned reference
    // is valid until the next open() or the end of the kit.
    PreferencesViewController& open() {
        window = PreferencesStoryboard::instantiate(environment());
        return *window;
    }

    // Runs the settings store's queued changes and their observers.
    static void pump() {
        // Handling one event may post another, as when a changed setting notifies an observer that
        // queues work. Three rounds let such short chains finish; longer ones may need another
        // pump().
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }
    void set(const QString& key, const QVariant& value) {
        defaults.set(key, value);
        pump();
    }

    // Members are built in this order and destroyed in reverse: clock before queues, defaults and
    // center before pref, and apps after the workspace, pref, center, clock and queues it takes.
    ManualClock clock;
    QueueManager queues;
    UserDefaults defaults;
    NotificationCenter center;
    PreferencesManager pref;
    ValueTransformerRegistry transformers;
    UsageReporter usage;
    SimLoginItemService login;
    SimAccessibilityService accessibility;
    SimSystemSettingsService settings;
    SimSoftwareUpdater updater;
    SimInstalledApplications installed;
    SimWorkspace workspace;
    AppsManager apps;

    int permissionAlerts = 0;
    int beeps = 0;
    // -1 means that no choice was requested, which differs from 0, a request with an empty list.
    int offeredCount = -1;
    std::optional<InstalledApplication> choice;
    std::optional<QString> savePath;
    QStringList proposedNames;
    std::vector<Message> messages;
    std::unique_ptr<PreferencesViewController> window;
};
