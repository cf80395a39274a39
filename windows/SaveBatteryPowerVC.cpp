/*
 * Lists the power-saving measures with an image showing whether each is switched on, and offers a
 * button to the preferences. The rows come from a list of setting keys and titles, and reloading
 * rebuilds the cells from the current settings. Observers on those settings trigger a reload while
 * the page is shown; they are added when it appears and removed when it disappears. The page only
 * displays the measures, and a change made elsewhere reaches it through the observers or the
 * reload on appearing.
 */
#include "windows/SaveBatteryPowerVC.h"

#include "app/PreferencesManager.h"
#include "foundation/Localization.h"
#include "foundation/UsageReporter.h"
#include "foundation/UserDefaults.h"
#include "statusbar/SecondaryLabel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The transparency key is observed even if its row is hidden; a change then just rebuilds the
// other rows.
const char* const observedKeyPaths[] = {PreferencesManager::KeyPath::isTurnBluetoothOff,
                                        PreferencesManager::KeyPath::isTurnWiFiOff,
                                        PreferencesManager::KeyPath::isReduceTransparency};

// The cell is returned without a parent, and the table takes ownership when it is set. The owner
// argument serves only to give the screen's pixel ratio.
QWidget* makeCell(const QString& title, const QString& imageName, QWidget* owner) {
    auto* cell = new QWidget;
    cell->setObjectName(QStringLiteral("TableCellWithImage"));
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(14, 0, 14, 0);
    row->setSpacing(12);
    auto* image = new QLabel(cell);
    image->setObjectName(QStringLiteral("imageView"));
    // Kept as a property because the pixmap does not tell its name; imageNameOfRow finds the label
    // by its object name and reads this back.
    image->setProperty("imageName", imageName);
    image->setFixedSize(24, 24);
    // The pixel ratio keeps the image sharp: at a ratio of 2 the 24 by 24 icon is rendered with 48
    // by 48 pixels.
    image->setPixmap(QIcon(QStringLiteral(":/images/%1.svg").arg(imageName))
                         .pixmap(QSize(24, 24), owner->devicePixelRatioF()));
    auto* text = new QLabel(title, cell);
    text->setObjectName(QStringLiteral("textField"));
    row->addWidget(image);
    row->addWidget(text, 1);
    return cell;
}

} // namespace

SaveBatteryPowerVC::SaveBatteryPowerVC(PreferencesManager& pref, UserDefaults& defaults,
                                       UsageReporter& reporter, std::function<void()> showPreferences,
                                       QWidget* parent)
    : ViewController(parent)
    , m_pref(pref)
    , m_defaults(defaults)
    , m_reporter(reporter)
    , m_showPreferences(std::move(showPreferences))
    , m_strings{{QStringLiteral("isTurnBluetoothOff"), Localization::text("Turn bluetooth off")},
                {QStringLiteral("isTurnWiFiOff"), Localization::text("Turn Wi-Fi off")}} {
    setObjectName(QStringLiteral("SaveBatteryPowerVC"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 32, 40, 28);
    layout->setSpacing(12);

    auto* title = new QLabel(Localization::text("Save Battery Power"), this);
    title->setObjectName(QStringLiteral("titleLabel"));
    QFont font = title->font();
    font.setPointSizeF(font.pointSizeF() * 1.5);
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    layout->addWidget(title);
    auto* subtitle = new SecondaryLabel(
        Localization::text("On battery, Korvalen takes the measures switched on below. Choose them in the "
                           "Power Saving preferences."),
        this);
    subtitle->setObjectName(QStringLiteral("subtitleLabel"));
    subtitle->setWordWrap(true);
    layout->addWidget(subtitle);

    m_tableView = new QTableWidget(0, 1, this);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->horizontalHeader()->hide();
    m_tableView->horizontalHeader()->setStretchLastSection(true);
    m_tableView->verticalHeader()->hide();
    // This height also decides the height of the whole table: three rows of 44 make a header
    // length of 132, which reloadData takes over.
    m_tableView->verticalHeader()->setDefaultSectionSize(44);
    m_tableView->setShowGrid(false);
    m_tableView->setSelectionMode(QAbstractItemView::NoSelection);
    m_tableView->setFocusPolicy(Qt::NoFocus);
    m_tableView->setFrameShape(QFrame::NoFrame);
    m_tableView->setAlternatingRowColors(true);
    m_tableView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layout->addWidget(m_tableView);
    layout->addStretch(1);

    m_preferencesButton = new QPushButton(Localization::text("Preferences…"), this);
    m_preferencesButton->setObjectName(QStringLiteral("preferencesButton"));
    connect(m_preferencesButton, &QPushButton::clicked, this, &SaveBatteryPowerVC::showPreferences);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_preferencesButton);
    layout->addLayout(buttons);
}

// Covers a page destroyed while still shown, when the removal on disappearing has not run.
SaveBatteryPowerVC::~SaveBatteryPowerVC() {
    m_pref.removeObservers(this);
}

void SaveBatteryPowerVC::viewDidLoad() {
    m_preferencesButton->setStyleSheet(QStringLiteral(
        "QPushButton { color: white; background: rgb(21, 126, 251); border: none; border-radius: "
        "5px; padding: 5px 16px; } QPushButton:pressed { background: rgb(16, 100, 205); }"));
    // Appended before the first reload so that its row is there from the start. Running this twice
    // would list the measure twice.
    if (!m_defaults.boolForKey(QStringLiteral("isHideReduceTransparency")))
        m_strings.append({QStringLiteral("isReduceTransparency"), Localization::text("Reduce transparency")});
    reloadData();
}

void SaveBatteryPowerVC::viewWillAppear() {
    if (m_pref.isShareAnonymousUsageData())
        m_reporter.trackEvent(QStringLiteral("Main Window"),
                              {{QStringLiteral("Section"), "SaveBatteryPower"}});
    // Removing first keeps one observer per key even if the page appears twice without
    // disappearing between; otherwise each change would reload the table several times.
    m_pref.removeObservers(this);
    for (const char* keyPath : observedKeyPaths)
        m_pref.addKeyPathObserver(this, QString::fromLatin1(keyPath), [this] { reloadData(); });
    // A change made while the page was away shows at once.
    reloadData();
}

// A hidden page does no work for changes; the reload on its next appearance makes up for them.
void SaveBatteryPowerVC::viewWillDisappear() {
    m_pref.removeObservers(this);
}

void SaveBatteryPowerVC::showPreferences() {
    // The callback may be empty, in which case the button does nothing; calling an empty
    // std::function would throw.
    if (m_showPreferences)
        m_showPreferences();
}

// Empty for a row outside the table and for a row whose setting gave no cell.
QString SaveBatteryPowerVC::imageNameOfRow(int row) const {
    QWidget* cell = m_tableView->cellWidget(row, 0);
    auto* image = cell ? cell->findChild<QLabel*>(QStringLiteral("imageView")) : nullptr;
    return image ? image->property("imageName").toString() : QString();
}

void SaveBatteryPowerVC::reloadData() {
    // One row for each entry, in the same order, so row i belongs to entry i even if some cells
    // stay empty.
    m_tableView->setRowCount(static_cast<int>(m_strings.size()));
    for (int row = 0; row < m_strings.size(); ++row) {
        const auto& [key, title] = m_strings.at(row);
        const QVariant value = m_pref.value(key);
        // An absent value or one of another type is not shown as off: its cell is removed and the
        // row stays blank, which keeps the later rows at their index.
        if (value.typeId() != QMetaType::Bool) {
            m_tableView->removeCellWidget(row, 0);
            continue;
        }
        const QString image = QString::fromLatin1(value.toBool() ? enabledImage : disabledImage);
        // Setting a cell widget deletes the one it replaces, so a pointer to a cell or its labels
        // must not be kept across a reload.
        m_tableView->setCellWidget(row, 0, makeCell(title, image, this));
    }
    // As tall as its rows: the measures read as a short list, not an empty box.
    m_tableView->setFixedHeight(m_tableView->verticalHeader()->length() + 2 * m_tableView->frameWidth());
}
