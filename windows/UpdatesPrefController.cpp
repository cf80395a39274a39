/*
 * Builds the pane once in the constructor, then passes the user's clicks on to the services in the
 * environment. The updater's two settings are read from it at each appearance and written back on
 * each click, while the usage-data box is tied to its setting by the binder. The updater, the two
 * report sources and the save hook may be unset and are tested before use; showMessage and
 * trackSection are called without a test, so they must be set. The environment is held by
 * reference and has to outlive the pane.
 */
#include "windows/UpdatesPrefController.h"

#include "app/BatteryReport.h"
#include "foundation/Localization.h"
#include "platform/SoftwareUpdater.h"
#include "windows/PaneBuilder.h"
#include "windows/PreferencesEnvironment.h"
#include "windows/SettingsBinder.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

UpdatesPrefController::UpdatesPrefController(const PreferencesEnvironment& environment,
                                             SettingsBinder& binder, QWidget* parent)
    : ViewController(parent)
    , m_env(environment) {
    setObjectName(QStringLiteral("UpdatesPrefController"));
    QVBoxLayout* pane = PaneBuilder::paneLayout(this);

    QVBoxLayout* updates = PaneBuilder::section(pane, Localization::text("Software updates"));
    m_checkForUpdatesAutomaticallyButton = PaneBuilder::checkBox(
        "checkForUpdatesAutomaticallyButton", Localization::text("Check for updates automatically"), this);
    m_downloadUpdatesInBackgroundButton = PaneBuilder::checkBox(
        "downloadUpdatesInBackgroundButton", Localization::text("Download updates in the background"), this);
    updates->addWidget(m_checkForUpdatesAutomaticallyButton);
    updates->addWidget(m_downloadUpdatesInBackgroundButton);
    // The clicked signal comes from the user's action and not from setChecked, so filling the
    // boxes in viewWillAppear does not write the values back to the updater.
    connect(m_downloadUpdatesInBackgroundButton, &QAbstractButton::clicked, this,
            [this] { downloadUpdatesInBackground(m_downloadUpdatesInBackgroundButton); });
    connect(m_checkForUpdatesAutomaticallyButton, &QAbstractButton::clicked, this,
            [this] { checkForUpdatesAutomatically(m_checkForUpdatesAutomaticallyButton); });
    // A missing updater counts as managed too: in both cases the boxes are disabled, and the note
    // gives the updater's own message or says that there is none.
    const bool managed = !m_env.updater || m_env.updater->isManagedBySystem();
    if (managed) {
        m_checkForUpdatesAutomaticallyButton->setEnabled(false);
        m_downloadUpdatesInBackgroundButton->setEnabled(false);
        const QString why = m_env.updater ? m_env.updater->managedBySystemMessage()
                                          : Localization::text("This build of Korvalen has no updater.");
        QLabel* note = PaneBuilder::note(why, this);
        note->setObjectName(QStringLiteral("managedBySystemNote"));
        updates->addWidget(note);
    }
    QPushButton* check =
        PaneBuilder::button("checkForUpdates", Localization::text("Check for Updates…"), this);
    connect(check, &QPushButton::clicked, this, [this] { checkForUpdates(); });
    updates->addSpacing(4);
    updates->addLayout(PaneBuilder::row({check}));

    QVBoxLayout* privacy = PaneBuilder::section(pane, Localization::text("Privacy"));
    QCheckBox* share = PaneBuilder::checkBox("isShareAnonymousUsageData",
                                             Localization::text("Share anonymous usage data"), this);
    binder.bindCheckBox(share, QStringLiteral("isShareAnonymousUsageData"));
    privacy->addWidget(share);
    privacy->addWidget(PaneBuilder::note(
        Localization::text("Usage data is kept on this computer; nothing is sent anywhere."), this));

    QVBoxLayout* report = PaneBuilder::section(pane, Localization::text("Battery report"));
    report->addWidget(PaneBuilder::note(
        Localization::text("Saves the latest battery readings and energy sample in a text file that you can "
                           "send with a problem report."),
        this));
    QPushButton* generate =
        PaneBuilder::button("generateBatteryReport", Localization::text("Save Battery Report…"), this);
    connect(generate, &QPushButton::clicked, this, [this] { generateBatteryReport(); });
    report->addLayout(PaneBuilder::row({generate}));
    // The stretch takes up the spare height, which keeps the sections together at the top of a
    // tall pane.
    pane->addStretch(1);
}

void UpdatesPrefController::viewWillAppear() {
    ViewController::viewWillAppear();
    m_env.trackSection(QStringLiteral("Updates"));
    // Read afresh each time the pane appears, so that a change made elsewhere shows. Without an
    // updater both boxes keep the state they were built with.
    if (m_env.updater) {
        m_downloadUpdatesInBackgroundButton->setChecked(m_env.updater->automaticallyDownloadsUpdates());
        m_checkForUpdatesAutomaticallyButton->setChecked(m_env.updater->automaticallyChecksForUpdates());
    }
}

void UpdatesPrefController::checkForUpdates() {
    if (!m_env.updater)
        return;
    // Where the system brings the updates, a manual check ends in an explanation and the updater
    // is not asked to check.
    if (m_env.updater->isManagedBySystem()) {
        m_env.showMessage(this, PreferencesEnvironment::MessageKind::Information,
                          Localization::text("Updates are managed by the system."),
                          m_env.updater->managedBySystemMessage());
        return;
    }
    m_env.updater->checkForUpdates();
}

void UpdatesPrefController::downloadUpdatesInBackground(QAbstractButton* sender) {
    // By the time clicked is emitted the button has already changed, so isChecked() is the new
    // choice, not the old one.
    if (m_env.updater && sender)
        m_env.updater->setAutomaticallyDownloadsUpdates(sender->isChecked());
}

void UpdatesPrefController::checkForUpdatesAutomatically(QAbstractButton* sender) {
    if (m_env.updater && sender)
        m_env.updater->setAutomaticallyChecksForUpdates(sender->isChecked());
}

// An unset source counts as a null service, and the report is then captured from whatever is left,
// so either pointer handed to capture may be null.
QString UpdatesPrefController::batteryReportText() const {
    const BatteryService* battery = m_env.battery ? m_env.battery() : nullptr;
    const EnergyService* energy = m_env.energy ? m_env.energy() : nullptr;
    return BatteryReport::text(BatteryReport::capture(battery, energy));
}

void UpdatesPrefController::generateBatteryReport() {
    // The text is taken before the dialog opens: the file holds the readings from the time of the
    // click, however long the user spends choosing a name.
    const QString text = batteryReportText();
    const QString proposed = QString::fromLatin1(BatteryReport::fileName);
    std::optional<QString> path;
    // A save hook, when set, stands in for the file dialog. It is given just the bare file name,
    // so the choice of folder is up to the hook.
    if (m_env.saveFile) {
        path = m_env.saveFile(this, proposed);
    } else {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // The dialog opens in the documents folder with the name filled in. It returns an empty
        // string on cancel, which leaves the path unset.
        const QString chosen = QFileDialog::getSaveFileName(this, Localization::text("Save Battery Report"),
                                                            QDir(folder).filePath(proposed),
                                                            Localization::text("Text files (*.txt)"));
        if (!chosen.isEmpty())
            path = chosen;
    }
    // Covers a cancelled dialog as well as a hook that answers with nothing or with an empty path;
    // none of these is reported as an error.
    if (!path || path->isEmpty())
        return;
    // The returned value is the reason for a failure, so an empty optional means success, and
    // success shows no message.
    if (const std::optional<QString> failure = BatteryReport::write(*path, text)) {
        m_env.showMessage(this, PreferencesEnvironment::MessageKind::Warning,
                          Localization::text("The battery report could not be saved."), *failure);
    }
}
