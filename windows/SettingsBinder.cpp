#include "windows/SettingsBinder.h"

#include "app/PreferencesManager.h"
#include "app/ValueTransformerRegistry.h"
#include "foundation/UserDefaults.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QSlider>
#include <cmath>

SettingsBinder::SettingsBinder(UserDefaults& defaults, PreferencesManager& pref,
                               ValueTransformerRegistry& transformers, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_pref(pref)
    , m_transformers(transformers) {}

SettingsBinder::~SettingsBinder() {
    m_pref.removeObservers(this);
}

void SettingsBinder::follow(const QString& key, std::function<void()> update) {
    update();
    m_updates.append(update);
    m_pref.addKeyPathObserver(this, QStringLiteral("pref.") + key, std::move(update));
}

void SettingsBinder::refreshAll() {
    for (const auto& update : std::as_const(m_updates))
        update();
}

void SettingsBinder::write(const QString& key, const QVariant& value) {
    m_defaults.set(key, value);
    m_defaults.synchronize();
}

void SettingsBinder::bindCheckBox(QAbstractButton* button, const QString& key) {
    button->setCheckable(true);
    QPointer<QAbstractButton> guarded(button);
    follow(key, [this, guarded, key] {
        if (!guarded)
            return;
        const QSignalBlocker block(guarded);
        guarded->setChecked(m_pref.value(key).toBool());
    });
    connect(button, &QAbstractButton::clicked, this, [this, key](bool checked) { write(key, checked); });
}

void SettingsBinder::bindRadio(QAbstractButton* button, const QString& key, bool value) {
    button->setCheckable(true);
    QPointer<QAbstractButton> guarded(button);
    follow(key, [this, guarded, key, value] {
        if (!guarded)
            return;
        const QSignalBlocker block(guarded);
        guarded->setChecked(m_pref.value(key).toBool() == value);
    });
    connect(button, &QAbstractButton::clicked, this, [this, key, value] { write(key, value); });
}

std::optional<qint64> SettingsBinder::parseInteger(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    qsizetype i = trimmed.startsWith(u'+') || trimmed.startsWith(u'-') ? 1 : 0;
    if (i == trimmed.size())
        return std::nullopt;
    for (qsizetype j = i; j < trimmed.size(); ++j) {
        if (trimmed[j] < u'0' || trimmed[j] > u'9')
            return std::nullopt;
    }
    // toLongLong refuses a number beyond 64 bits instead of saturating it.
    bool ok = false;
    const qint64 number =
        trimmed.startsWith(u'+') ? trimmed.mid(1).toLongLong(&ok, 10) : trimmed.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return number;
}

void SettingsBinder::setInvalid(QLineEdit* field, const std::optional<QString>& reason) {
    const bool invalid = reason.has_value();
    if (field->property(invalidProperty).toBool() == invalid &&
        field->toolTip() == reason.value_or(QString()))
        return;
    field->setProperty(invalidProperty, invalid);
    field->setToolTip(reason.value_or(QString()));
    // Red text, readable on light and dark bases alike.
    field->setStyleSheet(invalid ? QStringLiteral("QLineEdit { color: #e01b24; }") : QString());
}

void SettingsBinder::bindIntegerField(QLineEdit* field, const QString& key, IntegerCheck check,
                                      std::function<void()> stored) {
    QPointer<QLineEdit> guarded(field);
    follow(key, [this, guarded, key] {
        if (!guarded)
            return;
        const QString shown = QString::number(m_pref.value(key).toLongLong());
        if (guarded->text() != shown || guarded->property(invalidProperty).toBool()) {
            const QSignalBlocker block(guarded);
            guarded->setText(shown);
            setInvalid(guarded, std::nullopt);
        }
    });
    connect(field, &QLineEdit::editingFinished, this, [this, guarded, key, check, stored] {
        if (!guarded)
            return;
        const std::optional<qint64> number = parseInteger(guarded->text());
        if (!number) {
            setInvalid(guarded, tr("Enter a whole number."));
            return;
        }
        if (check) {
            if (const std::optional<QString> refusal = check(*number)) {
                setInvalid(guarded, refusal);
                return;
            }
        }
        setInvalid(guarded, std::nullopt);
        if (m_defaults.object(key).isValid() && m_defaults.integerForKey(key) == *number)
            return;
        write(key, *number);
        if (stored)
            stored();
    });
}

void SettingsBinder::bindPopUp(QComboBox* popUp, const QString& key) {
    QPointer<QComboBox> guarded(popUp);
    follow(key, [this, guarded, key] {
        if (!guarded)
            return;
        const qint64 index = m_pref.value(key).toLongLong();
        const QSignalBlocker block(guarded);
        guarded->setCurrentIndex(index >= 0 && index < guarded->count() ? int(index) : -1);
    });
    connect(popUp, &QComboBox::activated, this, [this, key](int index) {
        if (index >= 0)
            write(key, qint64(index));
    });
}

void SettingsBinder::bindSlider(QSlider* slider, const QString& key) {
    QPointer<QSlider> guarded(slider);
    follow(key, [this, guarded, key] {
        if (!guarded)
            return;
        const QSignalBlocker block(guarded);
        guarded->setValue(int(std::lround(m_pref.value(key).toDouble())));
    });
    const bool isDouble = PreferencesManager::typeOf(key) == PreferencesManager::SettingType::Double;
    auto store = [this, key, isDouble](int value) {
        write(key, isDouble ? QVariant(double(value)) : QVariant(qint64(value)));
    };
    // One write when a drag ends, not one per step of it.
    connect(slider, &QSlider::valueChanged, this, [guarded, store](int value) {
        if (guarded && !guarded->isSliderDown())
            store(value);
    });
    connect(slider, &QSlider::sliderReleased, this, [guarded, store] {
        if (guarded)
            store(guarded->value());
    });
}

QString SettingsBinder::transformed(const QString& key, const QString& transformer) const {
    const auto found = m_transformers.valueTransformer(transformer);
    if (!found)
        return {};
    const QVariant value = found->transformedValue(m_pref.value(key));
    return value.isValid() ? value.toString() : QString();
}

void SettingsBinder::bindTitle(QAbstractButton* button, const QString& key, const QString& transformer) {
    QPointer<QAbstractButton> guarded(button);
    follow(key, [this, guarded, key, transformer] {
        if (guarded)
            guarded->setText(transformed(key, transformer));
    });
}

void SettingsBinder::bindText(QLabel* label, const QString& key, const QString& transformer) {
    QPointer<QLabel> guarded(label);
    follow(key, [this, guarded, key, transformer] {
        if (guarded)
            guarded->setText(transformed(key, transformer));
    });
}

void SettingsBinder::bindEnabled(QWidget* widget, const QString& key, bool whenValue) {
    QPointer<QWidget> guarded(widget);
    follow(key, [this, guarded, key, whenValue] {
        if (guarded)
            guarded->setEnabled(m_pref.value(key).toBool() == whenValue);
    });
}
