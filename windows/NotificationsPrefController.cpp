/*
 * Builds the pane's rows in the constructor and ties them to the settings through the binder, so
 * no handler here copies values between controls and settings. In a row with a value, one key
 * belongs to the check box and another to the level or limit, whose control is enabled by the
 * first. The two temperature fields made there get their input validator when the view loads. The
 * button at the bottom asks for the desktop's notification settings and falls back to a message.
 */
#include "windows/NotificationsPrefController.h"

#include "app/OnlyIntegerValueFormatter.h"
#include "foundation/Localization.h"
#include "platform/SystemSettingsService.h"
#include "windows/PaneBuilder.h"
#include "windows/PreferencesEnvironment.h"
#include "windows/SettingsBinder.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {

// Battery temperatures a notification limit can sensibly name, in °C.
std::optional<QString> checkTemperature(qint64 value) {
    // Both ends are allowed: -40 and 100 return nullopt, which means no objection, while -41 and
    // 101 return the text that explains the range.
    if (value < -40 || value > 100)
        return Localization::text("Enter a temperature from -40 to 100 °C.");
    return std::nullopt;
}

} // namespace

// The environment is kept by reference and used again after construction, so it must outlive the
// pane.
NotificationsPrefController::NotificationsPrefController(const PreferencesEnvironment& environment,
                                                         SettingsBinder& binder, QWidget* parent)
    : ViewController(parent)
    , m_env(environment)
    , m_binder(binder) {
    setObjectName(QStringLiteral("NotificationsPrefController"));
    QVBoxLayout* pane = PaneBuilder::paneLayout(this);

    QVBoxLayout* charge = PaneBuilder::section(pane, Localization::text("Charge"));
    auto* levels = new QGridLayout;
    levels->setHorizontalSpacing(12);
    levels->setVerticalSpacing(6);
    // Makes one row. The box gets no text of its own, because its title is bound to the value key
    // through the transformer; the slider is bound to that same key, so title and slider depend on
    // one stored number.
    auto level = [&](int row, const char* checkKey, const char* valueKey, const char* transformer) {
        QCheckBox* box = PaneBuilder::checkBox(checkKey, QString(), this);
        m_binder.bindCheckBox(box, QString::fromLatin1(checkKey));
        m_binder.bindTitle(box, QString::fromLatin1(valueKey), QString::fromLatin1(transformer));
        auto* slider = new QSlider(Qt::Horizontal, this);
        slider->setObjectName(QString::fromLatin1(valueKey));
        // Zero cannot be chosen; a page step moves the slider by 5, for example from 20 to 25.
        slider->setRange(1, 100);
        slider->setPageStep(5);
        slider->setFixedWidth(150);
        m_binder.bindSlider(slider, QString::fromLatin1(valueKey));
        m_binder.bindEnabled(slider, QString::fromLatin1(checkKey));
        levels->addWidget(box, row, 0);
        levels->addWidget(slider, row, 1);
    };
    level(0, "isShowBatteryCapacityLessThan", "batteryLessThanPercent", "WhenBatteryCapacityLessThen");
    level(1, "isRemindMeForEachDrop", "remindForEachDrop", "RemindMeForEach");
    level(2, "isShowChangeLevelReach", "chargeLevelReach", "WhenChargeLevelReach");
    // Column 2 holds nothing, so it takes the spare width and keeps the sliders beside their
    // boxes.
    levels->setColumnStretch(2, 1);
    charge->addLayout(levels);
    for (const auto& [key, text] :
         {std::pair{"isShowBatteryFullyCharged", "When the battery is fully charged"},
          std::pair{"isGetTimeRemainingUntilFull", "Time remaining until full"},
          std::pair{"isGetTimeRemainingUntilEmpty", "Time remaining until empty"}}) {
        QCheckBox* box = PaneBuilder::checkBox(key, Localization::text(text), this);
        m_binder.bindCheckBox(box, QString::fromLatin1(key));
        charge->addWidget(box);
    }

    QVBoxLayout* temperature = PaneBuilder::section(pane, Localization::text("Temperature"));
    auto* limits = new QGridLayout;
    limits->setHorizontalSpacing(8);
    limits->setVerticalSpacing(6);
    auto limit = [&](int row, const char* checkKey, const char* text, const char* fieldName,
                     const char* valueKey) {
        QCheckBox* box = PaneBuilder::checkBox(checkKey, Localization::text(text), this);
        m_binder.bindCheckBox(box, QString::fromLatin1(checkKey));
        auto* field = new QLineEdit(this);
        field->setObjectName(QString::fromLatin1(fieldName));
        field->setAlignment(Qt::AlignRight);
        field->setFixedWidth(56);
        // checkTemperature goes along as the check for this field's value. The field's object name
        // and its settings key are different strings, unlike those of the sliders above.
        m_binder.bindIntegerField(field, QString::fromLatin1(valueKey), checkTemperature);
        m_binder.bindEnabled(field, QString::fromLatin1(checkKey));
        limits->addWidget(box, row, 0);
        limits->addWidget(field, row, 1);
        limits->addWidget(new QLabel(QStringLiteral("°C"), this), row, 2);
        return field;
    };
    m_batTempMoreThanValue = limit(0, "isShowBatteryTemperatureMoreThan", "When the temperature rises above",
                                   "batTempMoreThanValue", "batteryTemperatureMoreThanValue");
    m_batTempLessThanValue = limit(1, "isShowBatteryTemperatureLessThan", "When the temperature falls below",
                                   "batTempLessThanValue", "batteryTemperatureLessThanValue");
    // The stretch moves to column 3 here because the unit label fills column 2.
    limits->setColumnStretch(3, 1);
    temperature->addLayout(limits);

    pane->addSpacing(12);
    pane->addStretch(1);
    QPushButton* settings =
        PaneBuilder::button("showSystemPreferences", Localization::text("Notification Settings…"), this);
    connect(settings, &QPushButton::clicked, this, [this] { showSystemPreferences(); });
    pane->addLayout(PaneBuilder::row({settings}));
}

void NotificationsPrefController::viewDidLoad() {
    ViewController::viewDidLoad();
    // setValidator does not take ownership, so the field is passed as the parent and deletes its
    // validator.
    for (QLineEdit* field : {m_batTempMoreThanValue, m_batTempLessThanValue})
        field->setValidator(new OnlyIntegerValueFormatter(m_env.beep, field));
}

void NotificationsPrefController::viewWillAppear() {
    ViewController::viewWillAppear();
    m_env.trackSection(QStringLiteral("Notifications"));
}

void NotificationsPrefController::showSystemPreferences() {
    // A missing service and a failed opening end the same way, in the message below.
    if (m_env.systemSettings && m_env.systemSettings->openNotificationSettings())
        return;
    m_env.showMessage(this, PreferencesEnvironment::MessageKind::Information,
                      Localization::text("The notification settings of this desktop could not be opened."),
                      Localization::text("Open your desktop's settings and look for Notifications."));
}
