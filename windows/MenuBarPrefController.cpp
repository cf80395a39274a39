/*
 * Builds the menu-bar settings: a font row and one tab for each of three battery states. Check
 * boxes and sliders are tied to their defaults keys through m_binder, while the font and the
 * "Always" or "below a level" radios are handled here. A click on a radio writes a boolean to the
 * defaults, and a key-path observer calls setRadios when that preference changes. setRadios uses
 * the radios of both the OnBattery and Charging tabs, so both must exist before it runs. The font
 * is read again from the defaults each time the view is about to appear.
 */
#include "windows/MenuBarPrefController.h"

#include "app/PreferencesManager.h"
#include "foundation/Localization.h"
#include "foundation/UserDefaults.h"
#include "windows/PaneBuilder.h"
#include "windows/PreferencesEnvironment.h"
#include "windows/SettingsBinder.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cstdio>

namespace {

// The key names the setting that the box is bound to, and the text is the string handed to
// Localization. Both point at string literals, so the pointers stay valid for the whole run.
struct Toggle {
    const char* key;
    const char* text;
};

// Each state's check boxes: the text shown in the menu bar, then the icon.
const std::vector<Toggle>& textToggles(const QString& state) {
    static const std::vector<Toggle> onBattery = {
        {"isShowBatteryStatusOnBattery", "Show battery status"},
        {"isShowPercentageOnBattery", "Show percentage"},
        {"isMoreAccuratelyOnBattery", "Percentage with one decimal"},
        {"isShowDischargeRateOnBattery", "Show discharge rate"},
        {"isShowAmperageOnBattery", "Show amperage"},
        {"isShowVoltageOnBattery", "Show voltage"},
        {"isShowWattageOnBattery", "Show wattage"},
        {"isShowTemperatureOnBattery", "Show temperature"},
        {"isCelsiusOnBattery", "Temperature in Celsius"},
        {"isShowTimeRemainingOnBattery", "Show time remaining"},
    };
    static const std::vector<Toggle> charging = {
        {"isShowBatteryStatusCharging", "Show battery status"},
        {"isShowPercentageCharging", "Show percentage"},
        {"isMoreAccuratelyCharging", "Percentage with one decimal"},
        {"isShowChargeRateCharging", "Show charge rate"},
        {"isShowAmperageCharging", "Show amperage"},
        {"isShowVoltageCharging", "Show voltage"},
        {"isShowWattageCharging", "Show wattage"},
        {"isShowTemperatureCharging", "Show temperature"},
        {"isCelsiusCharging", "Temperature in Celsius"},
        {"isShowTimeRemainingCharging", "Show time until full"},
    };
    static const std::vector<Toggle> charged = {
        {"isShowBatteryStatusCharged", "Show battery status"},
        {"isShowPercentageCharged", "Show percentage"},
        {"isMoreAccuratelyCharged", "Percentage with one decimal"},
        {"isShowAmperageCharged", "Show amperage"},
        {"isShowVoltageCharged", "Show voltage"},
        {"isShowWattageCharged", "Show wattage"},
        {"isShowTemperatureCharged", "Show temperature"},
        {"isCelsiusCharged", "Temperature in Celsius"},
        {"isShowTimeRemainingCharged", "Show time remaining"},
        {"isShowWordCharged", "Show the word “Charged”"},
    };
    // A state other than the two named here gets the charged list, so a misspelt state shows the
    // wrong boxes instead of failing.
    return state == u"OnBattery" ? onBattery : state == u"Charging" ? charging : charged;
}

const std::vector<Toggle>& iconToggles(const QString& state) {
    static const std::vector<Toggle> onBattery = {
        {"isShowIconOnBattery", "Show icon"},
        {"isVerticallyIconOnBattery", "Vertical icon"},
    };
    static const std::vector<Toggle> charging = {
        {"isShowIconCharging", "Show icon"},
        {"isVerticallyIconCharging", "Vertical icon"},
        {"isIconColoredCharging", "Coloured icon"},
        {"isDisableAnimationsCharging", "No charging animation"},
    };
    static const std::vector<Toggle> charged = {
        {"isShowIconCharged", "Show icon"},
        {"isVerticallyIconCharged", "Vertical icon"},
        {"isIconColoredCharged", "Coloured icon"},
    };
    return state == u"OnBattery" ? onBattery : state == u"Charging" ? charging : charged;
}

// The setting's key doubles as the object name. The range starts at 1, so a level of 0 cannot be
// chosen, and a page step moves by 5.
QSlider* percentSlider(const QString& key, QWidget* parent) {
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(key);
    slider->setRange(1, 100);
    slider->setPageStep(5);
    slider->setFixedWidth(150);
    return slider;
}

} // namespace

// Both fonts start as the system font; viewWillAppear replaces m_currentFont when a usable one is
// stored, while m_defaultFont stays as the fallback and the reset value.
MenuBarPrefController::MenuBarPrefController(const PreferencesEnvironment& environment,
                                             SettingsBinder& binder, QWidget* parent)
    : ViewController(parent)
    , m_env(environment)
    , m_binder(binder)
    , m_currentFont(systemFont())
    , m_defaultFont(systemFont()) {
    setObjectName(QStringLiteral("MenuBarPrefController"));
    QVBoxLayout* pane = PaneBuilder::paneLayout(this);

    QVBoxLayout* font = PaneBuilder::section(pane, Localization::text("Menu-bar text"));
    m_currentFontTextField = new QLabel(this);
    m_currentFontTextField->setObjectName(QStringLiteral("currentFontTextField"));
    m_currentFontTextField->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPushButton* select = PaneBuilder::button("showFontPanel", Localization::text("Choose Font…"), this);
    QPushButton* reset =
        PaneBuilder::button("resetFontToDefault", Localization::text("Use System Font"), this);
    connect(select, &QPushButton::clicked, this, [this] { showFontPanel(); });
    connect(reset, &QPushButton::clicked, this, [this] { resetFontToDefault(); });
    auto* fontRow = new QHBoxLayout;
    fontRow->setSpacing(8);
    fontRow->addWidget(m_currentFontTextField, 1);
    fontRow->addWidget(select);
    fontRow->addWidget(reset);
    font->addLayout(fontRow);

    auto* states = new QTabWidget(this);
    states->setObjectName(QStringLiteral("menuBarStates"));
    states->addTab(statePage(QStringLiteral("OnBattery")), Localization::text("On Battery"));
    states->addTab(statePage(QStringLiteral("Charging")), Localization::text("Charging"));
    states->addTab(statePage(QStringLiteral("Charged")), Localization::text("Charged"));
    pane->addSpacing(12);
    pane->addWidget(states);
    pane->addStretch(1);
}

// The observers registered in statePage capture this, so they must be gone before the object is.
MenuBarPrefController::~MenuBarPrefController() {
    m_env.pref.removeObservers(this);
}

// Builds one tab's content from the state's name. The page is created without a parent and belongs
// to the tab widget once addTab takes it.
QWidget* MenuBarPrefController::statePage(const QString& state) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(6);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(6);
    auto add = [&](const Toggle& toggle, int row, int column) {
        QCheckBox* box = PaneBuilder::checkBox(toggle.key, Localization::text(toggle.text), page);
        m_binder.bindCheckBox(box, QString::fromLatin1(toggle.key));
        grid->addWidget(box, row, column);
    };
    const auto& text = textToggles(state);
    // Five boxes go in a column: index 7 lands in row 2 of column 1. Each text list has ten
    // entries and so fills columns 0 and 1; an eleventh would fall on the first icon box in column
    // 2.
    for (size_t i = 0; i < text.size(); ++i)
        add(text[i], int(i % 5), int(i / 5));
    const auto& icon = iconToggles(state);
    for (size_t i = 0; i < icon.size(); ++i)
        add(icon[i], int(i), 2);
    // Column 3 holds nothing and takes the spare width, which keeps the three columns of boxes
    // together on the left.
    grid->setColumnStretch(3, 1);
    layout->addLayout(grid);

    // The Charged tab has no level to compare with, so only two pairs of radios exist and
    // setRadios handles just those.
    if (state != u"Charged") {
        const bool onBattery = state == u"OnBattery";
        const QString levelKey = onBattery ? QStringLiteral("whenPercentLessThanOnBattery")
                                           : QStringLiteral("whenPercentLessThanCharging");
        layout->addSpacing(8);
        auto* heading = new QLabel(Localization::text("Show the percentage:"), page);
        layout->addWidget(heading);
        auto* always = new QRadioButton(Localization::text("Always"), page);
        auto* whenLess = new QRadioButton(page);
        always->setObjectName(onBattery ? QStringLiteral("alwaysButtonOnBattery")
                                        : QStringLiteral("alwaysButtonCharging"));
        whenLess->setObjectName(onBattery ? QStringLiteral("whenPercentLessButtonOnBattery")
                                          : QStringLiteral("whenPercentLessButtonCharging"));
        // The click handlers compare the tag with alwaysTag and treat other values as the level
        // choice, so the 1 given to the second radio must differ from alwaysTag.
        always->setProperty("tag", alwaysTag);
        whenLess->setProperty("tag", 1);
        auto* group = new QButtonGroup(page);
        group->addButton(always);
        group->addButton(whenLess);
        // The radio's title and the slider are bound to the same level key, so that the text can
        // name the level the slider sets.
        m_binder.bindTitle(whenLess, levelKey, QStringLiteral("WhenPercentLessThanVT"));
        QSlider* level = percentSlider(levelKey, page);
        m_binder.bindSlider(level, levelKey);
        // Bound to the boolean that the radios write, so the slider's enabled state depends on
        // which of them is chosen.
        m_binder.bindEnabled(level, onBattery ? QStringLiteral("isShowPercentageWhenLessOnBattery")
                                              : QStringLiteral("isShowPercentageWhenLessCharging"));
        auto* radios = new QGridLayout;
        radios->setContentsMargins(16, 0, 0, 0);
        radios->setHorizontalSpacing(12);
        radios->addWidget(always, 0, 0);
        radios->addWidget(whenLess, 1, 0);
        radios->addWidget(level, 1, 1);
        radios->setColumnMinimumWidth(0, 240);
        radios->setColumnStretch(2, 1);
        layout->addLayout(radios);
        auto action = [this, onBattery](QAbstractButton* sender) {
            onBattery ? showPercentIfNeedOnBattery(sender) : showPercentIfNeedCharging(sender);
        };
        // Uses clicked and not toggled, because setChecked does not emit clicked: when setRadios
        // moves the mark, nothing is written back to the defaults.
        connect(always, &QAbstractButton::clicked, this, [action, always] { action(always); });
        connect(whenLess, &QAbstractButton::clicked, this, [action, whenLess] { action(whenLess); });
        (onBattery ? m_alwaysButtonOnBattery : m_alwaysButtonCharging) = always;
        (onBattery ? m_whenPercentLessButtonOnBattery : m_whenPercentLessButtonCharging) = whenLess;
        // The radios follow a change made elsewhere too.
        m_env.pref.addKeyPathObserver(this,
                                      onBattery
                                          ? PreferencesManager::KeyPath::isShowPercentageWhenLessOnBattery
                                          : PreferencesManager::KeyPath::isShowPercentageWhenLessCharging,
                                      [this] { setRadios(); });
    }
    if (state == u"OnBattery") {
        // Created without text because the title comes from the bindTitle call below, which uses
        // the level's key and not the key of the box itself.
        QCheckBox* warn = PaneBuilder::checkBox("isIconWarnOnBattery", QString(), page);
        m_binder.bindCheckBox(warn, QStringLiteral("isIconWarnOnBattery"));
        m_binder.bindTitle(warn, QStringLiteral("iconWarnsChargeBelowOnBattery"),
                           QStringLiteral("RedColorWarnsChargeBelowVT"));
        QSlider* level = percentSlider(QStringLiteral("iconWarnsChargeBelowOnBattery"), page);
        m_binder.bindSlider(level, QStringLiteral("iconWarnsChargeBelowOnBattery"));
        m_binder.bindEnabled(level, QStringLiteral("isIconWarnOnBattery"));
        auto* row = new QGridLayout;
        row->setHorizontalSpacing(12);
        row->addWidget(warn, 0, 0);
        row->addWidget(level, 0, 1);
        // Lines this slider up with the one above: 256 equals the radios' left margin of 16 plus
        // their column minimum of 240, and both grids have a spacing of 12. It holds as long as
        // neither title needs more than its minimum width.
        row->setColumnMinimumWidth(0, 256);
        row->setColumnStretch(2, 1);
        layout->addSpacing(8);
        layout->addLayout(row);
    }
    layout->addStretch(1);
    return page;
}

// Takes the family from the platform but overrides its size, so the default does not follow the
// desktop's font size.
QFont MenuBarPrefController::systemFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(defaultFontSize);
    return font;
}

QString MenuBarPrefController::fontLabelText(const QFont& font) {
    // The C library's "%.1f", halves to even as printf rounds them.
    char size[32];
    // A size of 12 gives "12.0" and 12.25 gives "12.2". snprintf cuts off what does not fit in the
    // buffer, so the text stays terminated.
    std::snprintf(size, sizeof size, "%.1f", font.pointSizeF());
    return Localization::text("Font") + QStringLiteral(": ") + font.family() + u' ' +
           QString::fromLatin1(size);
}

void MenuBarPrefController::viewDidLoad() {
    ViewController::viewDidLoad();
    // The first sync of the radios waits for this point, when the constructor has finished both
    // tabs; later ones come from the observers.
    setRadios();
}

void MenuBarPrefController::setRadios() {
    const bool whenLessOnBattery = m_env.pref.isShowPercentageWhenLessOnBattery();
    // Both calls of a pair are needed. Qt ignores unchecking the checked button of an exclusive
    // group, so it is the call with true on its partner that moves the mark; the two values are
    // opposites, so exactly one of them is true.
    m_alwaysButtonOnBattery->setChecked(!whenLessOnBattery);
    m_whenPercentLessButtonOnBattery->setChecked(whenLessOnBattery);
    const bool whenLessCharging = m_env.pref.isShowPercentageWhenLessCharging();
    m_alwaysButtonCharging->setChecked(!whenLessCharging);
    m_whenPercentLessButtonCharging->setChecked(whenLessCharging);
}

void MenuBarPrefController::viewWillAppear() {
    ViewController::viewWillAppear();
    m_env.trackSection(QStringLiteral("MenuBar"));
    // A missing name becomes an empty string and so takes the same fallback as an unknown family.
    const QString name = m_env.defaults.stringForKey(QStringLiteral("menuBarFontName")).value_or(QString());
    const float size = m_env.defaults.floatForKey(QStringLiteral("menuBarFontSize"));
    // A name no installed font has, an empty one or no usable size: the system font at 12.
    if (!name.isEmpty() && size > 0 && QFontDatabase::hasFamily(name)) {
        QFont font(name);
        font.setPointSizeF(size);
        m_currentFont = font;
    } else {
        // Changes only the font shown here; the stored name and size stay, so a family that is
        // installed again later is picked up at the next appearance.
        m_currentFont = m_defaultFont;
    }
    refreshFontLabel();
}

void MenuBarPrefController::refreshFontLabel() {
    m_currentFontTextField->setText(fontLabelText(m_currentFont));
}

void MenuBarPrefController::showFontPanel() {
    // While the panel is open it is reused and only brought to the front, so currentFontChanged is
    // connected once per dialog.
    if (!m_fontPanel) {
        m_fontPanel = new QFontDialog(window());
        m_fontPanel->setObjectName(QStringLiteral("fontPanel"));
        // Without OK and Cancel there is nothing to confirm: each choice arrives through
        // currentFontChanged and is stored at once, so closing the panel does not undo it.
        m_fontPanel->setOption(QFontDialog::NoButtons);
        // The dialog is destroyed when it closes, so the null test above relies on m_fontPanel
        // becoming null with it.
        m_fontPanel->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_fontPanel, &QFontDialog::currentFontChanged, this,
                [this](const QFont& font) { fontDidChange(font); });
    }
    m_fontPanel->show();
    m_fontPanel->raise();
    m_fontPanel->activateWindow();
}

void MenuBarPrefController::fontDidChange(const QFont& font) {
    m_currentFont = font;
    // Qt reports a point size of -1 for a font sized in pixels. It is replaced before the font is
    // shown and stored, because viewWillAppear rejects a size of 0 or less and would then drop the
    // chosen family as well.
    if (m_currentFont.pointSizeF() <= 0)
        m_currentFont.setPointSizeF(defaultFontSize);
    refreshFontLabel();
    storeFont(m_currentFont);
}

// Stores the default family and size like any other choice instead of removing the keys, so the
// next viewWillAppear reads them back the normal way. An open font panel is not told of the reset.
void MenuBarPrefController::resetFontToDefault() {
    m_currentFont = m_defaultFont;
    refreshFontLabel();
    storeFont(m_defaultFont);
}

// Only family and size are kept, so the font that viewWillAppear rebuilds has no chosen weight or
// slant. The two keys belong together: without a usable value in both, viewWillAppear falls back
// to the default font.
void MenuBarPrefController::storeFont(const QFont& font) {
    m_env.defaults.set(QStringLiteral("menuBarFontName"), font.family());
    m_env.defaults.set(QStringLiteral("menuBarFontSize"), double(font.pointSizeF()));
    m_env.defaults.synchronize();
}

// Stores false for the button tagged alwaysTag and true for the other, whose tag is 1. The radios
// are not touched here, since Qt has already moved the mark by the time clicked is emitted.
void MenuBarPrefController::showPercentIfNeedOnBattery(QAbstractButton* sender) {
    if (!sender)
        return;
    m_env.defaults.set(QStringLiteral("isShowPercentageWhenLessOnBattery"),
                       sender->property("tag").toInt() != alwaysTag);
    m_env.defaults.synchronize();
}

// The same rule for the charging state, with its own key, so the two states can differ; a null
// sender writes nothing.
void MenuBarPrefController::showPercentIfNeedCharging(QAbstractButton* sender) {
    if (!sender)
        return;
    m_env.defaults.set(QStringLiteral("isShowPercentageWhenLessCharging"),
                       sender->property("tag").toInt() != alwaysTag);
    m_env.defaults.synchronize();
}
