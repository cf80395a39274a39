#pragma once
// Ties the controls of the preference panes to settings keys: each control shows the setting's
// value, writes the user defaults when the user changes it, and follows changes made elsewhere
// (through the settings store's "pref.<key>" observers). Labels and titles can show a value through
// a registered value transformer.

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class PreferencesManager;
class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QSlider;
class QWidget;
class UserDefaults;
class ValueTransformerRegistry;

class SettingsBinder : public QObject {
    Q_OBJECT
public:
    // Whether a whole number may be stored; the reason shown when it may not.
    using IntegerCheck = std::function<std::optional<QString>(qint64)>;

    SettingsBinder(UserDefaults& defaults, PreferencesManager& pref, ValueTransformerRegistry& transformers,
                   QObject* parent = nullptr);
    ~SettingsBinder() override;

    // A check box (or any checkable button) of a bool setting.
    void bindCheckBox(QAbstractButton* button, const QString& key);
    // A radio button that stores `value` when the user picks it and is on while the setting holds
    // it; clicking it writes only its own key.
    void bindRadio(QAbstractButton* button, const QString& key, bool value);
    // An integer field: a commit (return or leaving the field) stores the number; an empty text,
    // text that is no whole number, a number beyond 64 bits or one `check` refuses stores nothing,
    // and the field is marked invalid until a valid value is shown. `stored` runs after a store.
    void bindIntegerField(QLineEdit* field, const QString& key, IntegerCheck check = nullptr,
                          std::function<void()> stored = nullptr);
    // A pop-up whose selected index is an integer setting.
    void bindPopUp(QComboBox* popUp, const QString& key);
    // A slider of a whole-number setting (stored as the setting's type).
    void bindSlider(QSlider* slider, const QString& key);
    // The button's title or the label's text is the value through the named transformer (empty
    // when it gives no value).
    void bindTitle(QAbstractButton* button, const QString& key, const QString& transformer);
    void bindText(QLabel* label, const QString& key, const QString& transformer);
    // Enabled exactly while a bool setting is `whenValue`.
    void bindEnabled(QWidget* widget, const QString& key, bool whenValue = true);

    // Writes one setting into the user defaults and saves them.
    void write(const QString& key, const QVariant& value);

    // Re-reads every bound control from the settings store.
    void refreshAll();

    // The dynamic property an integer field carries while it shows a refused value.
    static constexpr const char* invalidProperty = "invalid";
    static void setInvalid(QLineEdit* field, const std::optional<QString>& reason);
    // A whole number in the text, optionally signed and padded with spaces; nothing on overflow.
    static std::optional<qint64> parseInteger(const QString& text);

private:
    void follow(const QString& key, std::function<void()> update);
    QString transformed(const QString& key, const QString& transformer) const;

    UserDefaults& m_defaults;
    PreferencesManager& m_pref;
    ValueTransformerRegistry& m_transformers;
    QList<std::function<void()>> m_updates;
};
