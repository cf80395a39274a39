/*
 * Builds the alert's icon, texts and two buttons, and carries out what each button does. Both
 * paths report the choice if usage sharing is on, end the modal session and close the window
 * around the alert; the second then asks for the accessibility settings. The owner supplies the
 * callbacks, so this code need not know how the alert is run or which desktop it is on.
 */
#include "windows/PermissionAlertVC.h"

#include "app/PreferencesManager.h"
#include "foundation/Localization.h"
#include "foundation/Logging.h"
#include "foundation/UsageReporter.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

PermissionAlertVC::PermissionAlertVC(PreferencesManager& pref, UsageReporter& usage,
                                     std::function<void()> stopModal,
                                     std::function<bool()> openAccessibilitySettings, QWidget* parent)
    : ViewController(parent)
    , m_pref(pref)
    , m_usage(usage)
    , m_stopModal(std::move(stopModal))
    , m_openAccessibilitySettings(std::move(openAccessibilitySettings)) {
    setObjectName(QStringLiteral("PermissionAlertVC"));
    setWindowTitle(Localization::text("PermissionAlert.WindowTitle"));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(24, 24, 24, 20);
    row->setSpacing(20);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("alertIcon"));
    QIcon image = QApplication::windowIcon();
    // Without an application icon the style's information icon is used, so the label is not left
    // empty.
    if (image.isNull())
        image = style()->standardIcon(QStyle::SP_MessageBoxInformation);
    icon->setPixmap(image.pixmap(56, 56));
    icon->setAlignment(Qt::AlignTop);
    row->addWidget(icon, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setSpacing(10);
    auto* title = new QLabel(Localization::text("PermissionAlert.Title"), this);
    title->setObjectName(QStringLiteral("alertTitle"));
    QFont titleFont = title->font();
    titleFont.setPixelSize(15);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    title->setWordWrap(true);
    column->addWidget(title);

    auto* message = new QLabel(Localization::text("PermissionAlert.Message"), this);
    message->setObjectName(QStringLiteral("alertMessage"));
    message->setWordWrap(true);
    message->setMinimumWidth(360);
    column->addWidget(message);
    column->addSpacing(8);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_denyButton = new QPushButton(Localization::text("PermissionAlert.Deny"), this);
    m_denyButton->setObjectName(QStringLiteral("denyButton"));
    m_openSystemPreferencesButton = new QPushButton(Localization::text("PermissionAlert.OpenSettings"), this);
    m_openSystemPreferencesButton->setObjectName(QStringLiteral("openSystemPreferencesButton"));
    m_openSystemPreferencesButton->setDefault(true);
    buttons->addWidget(m_denyButton);
    buttons->addWidget(m_openSystemPreferencesButton);
    column->addLayout(buttons);
    row->addLayout(column, 1);

    connect(m_denyButton, &QPushButton::clicked, this, &PermissionAlertVC::deny);
    connect(m_openSystemPreferencesButton, &QPushButton::clicked, this,
            &PermissionAlertVC::openSystemPreferences);
}

void PermissionAlertVC::sendAction(const char* action) {
    // The preference is read at each click, so nothing is sent while sharing is off.
    if (m_pref.isShareAnonymousUsageData())
        m_usage.trackEvent(QString::fromLatin1(permissionAlertEvent),
                           {{QStringLiteral("Action"), QString::fromLatin1(action)}});
}

void PermissionAlertVC::closeWindow() {
    // window() is the top-level widget that holds the alert, or the alert itself if it stands
    // alone, so both cases close.
    if (QWidget* alert = window())
        alert->close();
}

void PermissionAlertVC::deny() {
    sendAction("Deny");
    // Calling an empty std::function throws, so each callback is tested first.
    if (m_stopModal)
        m_stopModal();
    closeWindow();
}

void PermissionAlertVC::openSystemPreferences() {
    sendAction("Open System Preferences");
    // The alert closes and its modal session ends before the settings open, so they do not come up
    // behind a blocking alert. Members are still read after the close, so closing must not delete
    // this object at once.
    closeWindow();
    if (m_stopModal)
        m_stopModal();
    // Nothing opens on a desktop whose settings we do not know; the message says where to look.
    if (m_openAccessibilitySettings && !m_openAccessibilitySettings())
        qCInfo(lcWindows, "PermissionAlertVC: no accessibility settings known for this desktop");
}
