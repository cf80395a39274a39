/*
 * Builds a centred message with a button below it and hands a click on to the callback given at
 * construction. The constructor makes both widgets and the layout, while viewDidLoad only adds the
 * button's colours, so it relies on the button existing already. Equal stretches above and below
 * keep the pair in the vertical middle.
 */
#include "windows/DisabledScreenVC.h"

#include "foundation/Localization.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

DisabledScreenVC::DisabledScreenVC(const QString& message, std::function<void()> showPreferences,
                                   QWidget* parent)
    : ViewController(parent)
    , m_showPreferences(std::move(showPreferences)) {
    setObjectName(QStringLiteral("DisabledScreenVC"));
    m_messageLabel = new QLabel(message, this);
    m_messageLabel->setObjectName(QStringLiteral("messageLabel"));
    m_messageLabel->setAlignment(Qt::AlignCenter);
    m_messageLabel->setWordWrap(true);
    QFont font = m_messageLabel->font();
    // Scales the label's own font rather than setting a fixed size: 10 points become 11.5.
    font.setPointSizeF(font.pointSizeF() * 1.15);
    m_messageLabel->setFont(font);

    m_preferencesButton = new QPushButton(Localization::text("Preferences…"), this);
    m_preferencesButton->setObjectName(QStringLiteral("preferencesButton"));
    m_preferencesButton->setCursor(Qt::PointingHandCursor);
    connect(m_preferencesButton, &QPushButton::clicked, this, [this] {
        // Calling an empty std::function throws, so without a callback the click does nothing.
        if (m_showPreferences)
            m_showPreferences();
    });

    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addWidget(m_messageLabel);
    layout->addSpacing(14);
    layout->addWidget(m_preferencesButton, 0, Qt::AlignHCenter);
    layout->addStretch(1);
}

void DisabledScreenVC::viewDidLoad() {
    // A white title on the accent-blue button, readable in light and dark palettes alike.
    m_preferencesButton->setStyleSheet(
        QStringLiteral("QPushButton { color: white; background: rgb(21, 126, 251);"
                       " border: none; border-radius: 6px; padding: 6px 18px; }"
                       "QPushButton:pressed { background: rgb(16, 100, 204); }"));
}
