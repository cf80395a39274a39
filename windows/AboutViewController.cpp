#include "windows/AboutViewController.h"

#include "app/PreferencesManager.h"
#include "foundation/BundleInfo.h"
#include "foundation/UsageReporter.h"
#include "windows/WindowManager.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWindow>

namespace {

std::optional<QString> textValue(const QVariantMap& map, const char* key) {
    const QVariant value = map.value(QString::fromLatin1(key));
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

} // namespace

AboutViewController::AboutViewController(std::optional<QVariantMap> infoDictionary, PreferencesManager& pref,
                                         UsageReporter& usage, QWidget* parent)
    : ViewController(parent)
    , m_infoDictionary(std::move(infoDictionary))
    , m_pref(pref)
    , m_usage(usage) {
    setObjectName(QStringLiteral("AboutViewController"));
    setAutoFillBackground(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(48, 32, 48, 32);
    column->setSpacing(6);

    const QIcon icon = QApplication::windowIcon();
    if (!icon.isNull()) {
        auto* image = new QLabel(this);
        image->setObjectName(QStringLiteral("appIcon"));
        image->setPixmap(icon.pixmap(72, 72));
        image->setAlignment(Qt::AlignCenter);
        column->addWidget(image);
        column->addSpacing(8);
    }

    m_appNameLabel = new QLabel(QStringLiteral("Korvalen"), this);
    m_appNameLabel->setObjectName(QStringLiteral("appNameLabel"));
    QFont nameFont = m_appNameLabel->font();
    nameFont.setPixelSize(20);
    nameFont.setWeight(QFont::DemiBold);
    m_appNameLabel->setFont(nameFont);
    m_appNameLabel->setAlignment(Qt::AlignCenter);
    column->addWidget(m_appNameLabel);

    m_versionLabel = new QLabel(this);
    m_versionLabel->setObjectName(QStringLiteral("versionLabel"));
    m_versionLabel->setAlignment(Qt::AlignCenter);
    m_versionLabel->setForegroundRole(QPalette::PlaceholderText);
    m_versionLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(m_versionLabel);
    setMinimumWidth(320);
}

void AboutViewController::viewDidLoad() {
    if (!m_infoDictionary)
        return;
    const auto build = textValue(*m_infoDictionary, BundleInfo::buildNumberKey);
    const auto version = textValue(*m_infoDictionary, BundleInfo::versionKey);
    if (build && version)
        m_versionLabel->setText(QStringLiteral("Version ") + *version + QStringLiteral(" (") + *build +
                                QLatin1Char(')'));
    m_appNameLabel->setText(textValue(*m_infoDictionary, BundleInfo::nameKey).value_or(QString()));
}

void AboutViewController::viewWillAppear() {
    if (m_pref.isShareAnonymousUsageData())
        m_usage.trackEvent(QString::fromLatin1(WindowManager::showWindowEvent),
                           {{QStringLiteral("Window"), QStringLiteral("About")}});
}

void AboutViewController::mousePressEvent(QMouseEvent* event) {
    if (!m_movableByWindowBackground || event->button() != Qt::LeftButton)
        return ViewController::mousePressEvent(event);
    // The window manager moves the window where it can; elsewhere the window follows the mouse.
    if (QWindow* handle = window()->windowHandle(); handle && handle->startSystemMove())
        return;
    m_dragOffset = event->globalPosition().toPoint() - window()->frameGeometry().topLeft();
}

void AboutViewController::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragOffset || !(event->buttons() & Qt::LeftButton))
        return ViewController::mouseMoveEvent(event);
    window()->move(event->globalPosition().toPoint() - *m_dragOffset);
}

void AboutViewController::mouseReleaseEvent(QMouseEvent* event) {
    m_dragOffset.reset();
    ViewController::mouseReleaseEvent(event);
}
