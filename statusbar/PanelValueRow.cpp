#include "statusbar/PanelValueRow.h"

#include "foundation/Localization.h"
#include "statusbar/SecondaryLabel.h"

#include <QGridLayout>
#include <QLabel>

QLabel* PanelValueRow::add(QWidget* panel, QGridLayout* grid, int row, const char* titleKey,
                           const char* objectName) {
    auto* title = new SecondaryLabel(Localization::text(titleKey), panel);
    auto* value = new QLabel(panel);
    value->setObjectName(QString::fromLatin1(objectName));
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The title may use the whole row: a wide value in another row (the temperature in both
    // scales) widens the value column, and a long title beside a short value must still show whole.
    grid->addWidget(title, row, 0, 1, 2);
    grid->addWidget(value, row, 1);
    return value;
}
