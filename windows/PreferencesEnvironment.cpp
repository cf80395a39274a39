/*
 * Helpers the panes share: usage events are sent only while the user shares usage data, and a
 * message goes to the injected presenter if one is set, otherwise to a window-modal Qt box.
 */
#include "windows/PreferencesEnvironment.h"

#include "app/PreferencesManager.h"
#include "foundation/UsageReporter.h"
#include "platform/AccessibilityService.h"

#include <QMessageBox>

bool PreferencesEnvironment::isSharingUsageData() const {
    return pref.isShareAnonymousUsageData();
}

void PreferencesEnvironment::trackSection(const QString& section) const {
    if (isSharingUsageData())
        usage.trackEvent(QStringLiteral("Preferences Window"), {{QStringLiteral("Section"), section}});
}

bool PreferencesEnvironment::isProcessTrusted(bool prompt) const {
    // Without an accessibility service nothing may act on other programs: not trusted.
    return accessibility && accessibility->isProcessTrusted(prompt);
}

void PreferencesEnvironment::showMessage(QWidget* parent, MessageKind kind, const QString& text,
                                         const QString& detail) const {
    if (message) {
        message(parent, kind, text, detail);
        return;
    }
    // exec() returns only when the box is closed, so here the caller waits for the user; an
    // injected presenter decides for itself when to return.
    QMessageBox box(kind == MessageKind::Warning ? QMessageBox::Warning : QMessageBox::Information, QString(),
                    text, QMessageBox::Ok, parent);
    box.setInformativeText(detail);
    box.setWindowModality(Qt::WindowModal);
    box.exec();
}
