/*
 * Fills a list with one row per installed application and reports the row that is current. Each
 * row stores its index into m_applications, and filtering hides rows without removing them, so the
 * index stays right whatever is typed. The Add button and selectedApplication apply the same test,
 * a current row that is not hidden, so they agree. selectedApplication answers the same after a
 * cancel as after an accept, so a caller has to look at the dialog's result first.
 */
#include "windows/ApplicationChooserDialog.h"

#include "foundation/Localization.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

ApplicationChooserDialog::ApplicationChooserDialog(const QList<InstalledApplication>& applications,
                                                   QWidget* parent)
    : QDialog(parent)
    , m_applications(applications) {
    setObjectName(QStringLiteral("ApplicationChooserDialog"));
    setWindowTitle(Localization::text("Choose an Application"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("searchField"));
    m_search->setPlaceholderText(Localization::text("Search applications"));
    m_search->setClearButtonEnabled(true);
    layout->addWidget(m_search);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("applicationList"));
    m_list->setIconSize(QSize(24, 24));
    m_list->setUniformItemSizes(true);
    for (qsizetype i = 0; i < m_applications.size(); ++i) {
        auto* item =
            new QListWidgetItem(iconFor(m_applications.at(i).iconName), m_applications.at(i).name, m_list);
        // Two applications may share a name, so the choice is found again through this index and
        // not through the row's text.
        item->setData(Qt::UserRole, int(i));
        item->setToolTip(m_applications.at(i).bundleURL.toLocalFile());
    }
    layout->addWidget(m_list, 1);
    if (m_applications.isEmpty())
        layout->addWidget(new QLabel(Localization::text("No installed applications were found."), this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    m_add = buttons->addButton(Localization::text("Add"), QDialogButtonBox::AcceptRole);
    m_add->setObjectName(QStringLiteral("addButton"));
    m_add->setEnabled(false);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The current item is null when the list has no current row, which switches Add off as well.
    connect(m_list, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* current) { m_add->setEnabled(current && !current->isHidden()); });
    connect(m_list, &QListWidget::itemActivated, this, [this] { accept(); });
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) { filter(text); });
    resize(380, 440);
}

void ApplicationChooserDialog::filter(const QString& text) {
    for (int i = 0; i < m_list->count(); ++i) {
        QListWidgetItem* item = m_list->item(i);
        // A blank search trims to the empty string, which every name contains, so all rows come
        // back; " fire" finds "Firefox".
        item->setHidden(!item->text().contains(text.trimmed(), Qt::CaseInsensitive));
    }
    // Hiding the current row leaves it current and sends no currentItemChanged, so the state of
    // Add has to be worked out again here.
    QListWidgetItem* current = m_list->currentItem();
    m_add->setEnabled(current && !current->isHidden());
}

std::optional<InstalledApplication> ApplicationChooserDialog::selectedApplication() const {
    const QListWidgetItem* item = m_list->currentItem();
    if (!item || item->isHidden())
        return std::nullopt;
    return m_applications.value(item->data(Qt::UserRole).toInt());
}

QIcon ApplicationChooserDialog::iconFor(const QString& iconName) {
    QIcon icon;
    if (QDir::isAbsolutePath(iconName))
        icon = QIcon(iconName);
    else if (!iconName.isEmpty())
        icon = QIcon::fromTheme(iconName);
    if (icon.isNull())
        icon = QIcon::fromTheme(QStringLiteral("application-x-executable"));
    // Without an icon theme, the style's own file icon.
    if (icon.isNull())
        icon = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    return icon;
}
