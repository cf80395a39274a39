/*
 * Fills a page with its identifier, centred in text 1.6 times the usual size. The object name is
 * the only place the identifier is kept, so renaming the object changes what identifier() returns.
 */
#include "windows/PlaceholderPage.h"

#include <QLabel>
#include <QVBoxLayout>

PlaceholderPage::PlaceholderPage(const QString& identifier, QWidget* parent)
    : ViewController(parent) {
    setObjectName(identifier);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(identifier, this);
    label->setObjectName(QStringLiteral("placeholderTitle"));
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 1.6);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: rgb(116, 114, 128);"));
    layout->addWidget(label);
}
