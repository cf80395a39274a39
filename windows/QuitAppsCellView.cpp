/*
 * Edits one rule in place. Filling the cell stores the shared rule and shows its values; from then
 * on a choice in the pop-up or a finished edit of the minutes is checked and passed to the engine
 * together with that rule. Without a rule both handlers do nothing. Input that is refused stays in
 * the field with an invalid mark until a valid number is entered or the cell is filled again.
 */
#include "windows/QuitAppsCellView.h"

#include "app/OnlyIntegerValueFormatter.h"
#include "foundation/Localization.h"
#include "powersaving/AppsManager.h"
#include "windows/SettingsBinder.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <limits>

QuitAppsCellView::QuitAppsCellView(AppsManager& manager, QWidget* parent)
    : QWidget(parent)
    , m_manager(manager) {
    setObjectName(QString::fromLatin1(identifier));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(8);
    m_imageView = new QLabel(this);
    m_imageView->setObjectName(QStringLiteral("imageView"));
    m_imageView->setFixedSize(24, 24);
    m_textField = new QLabel(this);
    m_textField->setObjectName(QStringLiteral("textField"));
    m_textField->setTextFormat(Qt::PlainText);
    m_minutesTextField = new QLineEdit(this);
    m_minutesTextField->setObjectName(QStringLiteral("minutesTextField"));
    m_minutesTextField->setAlignment(Qt::AlignRight);
    m_minutesTextField->setFixedWidth(56);
    auto* minutes = new QLabel(Localization::text("min"), this);
    m_popUpButton = new QComboBox(this);
    m_popUpButton->setObjectName(QStringLiteral("popUpButton"));
    // Item i carries tag i, in the order of the engine's actions.
    m_popUpButton->addItem(Localization::text("Quit"), int(AppAction::quit));
    m_popUpButton->addItem(Localization::text("Hide"), int(AppAction::hide));
    m_popUpButton->addItem(Localization::text("Force Quit"), int(AppAction::forceQuit));
    layout->addWidget(m_imageView);
    layout->addWidget(m_textField, 1);
    layout->addWidget(m_minutesTextField);
    layout->addWidget(minutes);
    layout->addWidget(m_popUpButton);
    // activated comes only from the user's choice, so setting the index while filling the cell
    // does not write the action back.
    connect(m_popUpButton, &QComboBox::activated, this, [this] { changeValue(); });
    connect(m_minutesTextField, &QLineEdit::editingFinished, this, [this] { changeMinutes(); });
}

void QuitAppsCellView::fill(const QuitAppPtr& rule, const QIcon& icon, std::function<void()> beep) {
    m_quitApp = rule;
    m_textField->setText(rule ? rule->appName : QString());
    m_minutesTextField->setValidator(new OnlyIntegerValueFormatter(std::move(beep), m_minutesTextField));
    m_minutesTextField->setText(rule ? QString::number(rule->appQuitMinutes) : QString());
    // The cell can be filled more than once; a mark left by the previous rule's input must not
    // show on this one.
    SettingsBinder::setInvalid(m_minutesTextField, std::nullopt);
    // The action's raw value is used directly as the item index, so the items must stay in the
    // order of those values. Without a rule, -1 leaves the pop-up with no selection.
    m_popUpButton->setCurrentIndex(rule ? int(rule->appAction) : -1);
    m_imageView->setPixmap(icon.pixmap(24, 24));
}

void QuitAppsCellView::changeValue() {
    if (m_popUpButton->currentIndex() < 0 || !m_quitApp)
        return;
    // A tag that matches no action gives nothing, and the rule keeps the action it has.
    const std::optional<AppAction> action = appActionFromRawValue(m_popUpButton->currentData().toLongLong());
    if (!action)
        return;
    m_manager.setAppAction(*m_quitApp, *action);
}

void QuitAppsCellView::changeMinutes() {
    const QString text = m_minutesTextField->text();
    if (text.trimmed().isEmpty() || !m_quitApp)
        return;
    const std::optional<qint64> number = SettingsBinder::parseInteger(text);
    // The most negative number has no absolute value in 64 bits.
    if (!number || *number == std::numeric_limits<qint64>::min()) {
        SettingsBinder::setInvalid(m_minutesTextField,
                                   Localization::text("Enter a whole number of minutes."));
        return;
    }
    // The sign is dropped before the range check, so -15 is treated as 15 minutes. The minimum
    // excluded above would overflow at this negation.
    const qint64 minutes = *number < 0 ? -*number : *number;
    if (!AppsManager::isValidQuitMinutes(minutes)) {
        SettingsBinder::setInvalid(m_minutesTextField,
                                   Localization::format("Enter 0 to %1 minutes.",
                                                        {QString::number(AppsManager::maximumQuitMinutes)}));
        return;
    }
    SettingsBinder::setInvalid(m_minutesTextField, std::nullopt);
    // editingFinished also comes when the field merely loses focus, so an unchanged number is not
    // sent to the engine again.
    if (minutes != m_quitApp->appQuitMinutes)
        m_manager.setAppQuitMinutes(*m_quitApp, minutes);
    // The text is taken from the rule and not from what was typed: with a rule of 15 minutes, an
    // entry of -15 writes nothing and reads 15 again.
    m_minutesTextField->setText(QString::number(m_quitApp->appQuitMinutes));
}
