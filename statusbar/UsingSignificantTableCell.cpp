#include "statusbar/UsingSignificantTableCell.h"

#include "statusbar/UsingSignificantTableCellDelegate.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace {

const QColor boxColour(252, 97, 103);

QFrame* makeBox(QWidget* parent, const char* objectName) {
    auto* box = new QFrame(parent);
    box->setObjectName(QString::fromLatin1(objectName));
    box->setFixedSize(5, 10);
    return box;
}

} // namespace

UsingSignificantTableCell::UsingSignificantTableCell(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("TableCellWithImage"));
    setFixedHeight(rowHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 14, 0);
    row->setSpacing(6);
    m_imageView = new QLabel(this);
    m_imageView->setObjectName(QStringLiteral("imageView"));
    m_imageView->setFixedSize(16, 16);
    m_textField = new QLabel(this);
    m_textField->setObjectName(QStringLiteral("textField"));
    m_indicatorBox1 = makeBox(this, "indicatorBox1");
    m_indicatorBox2 = makeBox(this, "indicatorBox2");
    m_indicatorBox3 = makeBox(this, "indicatorBox3");
    m_quitApp = new QToolButton(this);
    m_quitApp->setObjectName(QStringLiteral("quitApp"));
    m_quitApp->setText(QStringLiteral("✕"));
    m_quitApp->setAutoRaise(true);
    m_quitApp->setFixedSize(16, 16);
    m_quitApp->hide();
    // Hidden boxes and a hidden quit button keep their room, so the boxes of all rows line up.
    for (QWidget* kept : std::initializer_list<QWidget*>{m_indicatorBox2, m_indicatorBox3, m_quitApp}) {
        QSizePolicy policy = kept->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        kept->setSizePolicy(policy);
    }
    connect(m_quitApp, &QToolButton::clicked, this, &UsingSignificantTableCell::quitSelectedApp);

    row->addWidget(m_imageView);
    row->addWidget(m_textField, 1);
    auto* boxes = new QHBoxLayout;
    boxes->setSpacing(2);
    boxes->addWidget(m_indicatorBox1);
    boxes->addWidget(m_indicatorBox2);
    boxes->addWidget(m_indicatorBox3);
    row->addLayout(boxes);
    row->addWidget(m_quitApp);
}

int UsingSignificantTableCell::boxesShown(int level) {
    if (level > 30)
        return 3;
    return level < 16 ? 1 : 2;
}

void UsingSignificantTableCell::configure(int level, const std::optional<ApplicationItem>& entry) {
    for (QFrame* box : {m_indicatorBox1, m_indicatorBox2, m_indicatorBox3}) {
        box->setAutoFillBackground(true);
        QPalette palette = box->palette();
        palette.setColor(QPalette::Window, boxColour);
        box->setPalette(palette);
        // Also under a style sheet of the list around the cell, which ignores the palette.
        box->setStyleSheet(QStringLiteral("background: rgb(%1, %2, %3); border-radius: 1px;")
                               .arg(boxColour.red())
                               .arg(boxColour.green())
                               .arg(boxColour.blue()));
    }
    m_indicatorBox3->setHidden(level <= 30);
    m_indicatorBox2->setHidden(level < 16);
    m_indicatorBox1->setHidden(false);
    m_application = entry;
    const bool windowed =
        entry && entry->application &&
        entry->application->activationPolicy() == RunningApplication::ActivationPolicy::Regular;
    m_quitApp->setVisible(windowed);
}

void UsingSignificantTableCell::quitSelectedApp() {
    if (m_delegate)
        m_delegate->quitApplication(m_application);
}
