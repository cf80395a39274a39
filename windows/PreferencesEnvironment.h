#pragma once
// What the preference panes work with, lent by the composition root: the settings, the services
// they read or switch, and the dialogs they open (tests replace the dialogs).

#include "platform/InstalledApplications.h"

#include <QString>
#include <functional>
#include <optional>

class AccessibilityService;
class AppsManager;
class BatteryService;
class EnergyService;
class HistoryManager;
class LoginItemService;
class PreferencesManager;
class QWidget;
class QueueManager;
class SoftwareUpdater;
class SystemSettingsService;
class UsageReporter;
class UserDefaults;
class ValueTransformerRegistry;

struct PreferencesEnvironment {
    enum class MessageKind { Information, Warning };
    // Offers the save dialog; the chosen path, or nothing when the user cancels.
    using SaveFileChooser =
        std::function<std::optional<QString>(QWidget* parent, const QString& proposedName)>;
    using MessagePresenter =
        std::function<void(QWidget* parent, MessageKind kind, const QString& text, const QString& detail)>;
    // Lets the user pick one installed application, then calls `done` with it (or nothing).
    using ApplicationChooser =
        std::function<void(QWidget* parent, const QList<InstalledApplication>& applications,
                           std::function<void(std::optional<InstalledApplication>)> done)>;

    PreferencesEnvironment(UserDefaults& defaults, PreferencesManager& pref,
                           ValueTransformerRegistry& transformers, UsageReporter& usage, QueueManager& queues)
        : defaults(defaults)
        , pref(pref)
        , transformers(transformers)
        , usage(usage)
        , queues(queues) {}

    UserDefaults& defaults;
    PreferencesManager& pref;
    ValueTransformerRegistry& transformers;
    UsageReporter& usage;
    QueueManager& queues;

    // Any of these may be absent: the controls that need one say so or do nothing.
    LoginItemService* loginItem = nullptr;
    AccessibilityService* accessibility = nullptr;
    SystemSettingsService* systemSettings = nullptr;
    SoftwareUpdater* updater = nullptr;
    InstalledApplications* installedApplications = nullptr;
    // Asked each time: these are made after the preferences may first be opened.
    std::function<AppsManager*()> appsManager;
    std::function<HistoryManager*()> history;
    std::function<const BatteryService*()> battery;
    std::function<const EnergyService*()> energy;
    std::function<void()> showPermissionAlert;
    std::function<void()> beep;

    // Empty ones use Qt's dialogs.
    SaveFileChooser saveFile;
    MessagePresenter message;
    ApplicationChooser chooseApplication;

    // Whether a usage event may be sent now.
    bool isSharingUsageData() const;
    void trackSection(const QString& section) const;
    bool isProcessTrusted(bool prompt) const;
    void showMessage(QWidget* parent, MessageKind kind, const QString& text,
                     const QString& detail = {}) const;
};
