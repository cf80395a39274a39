#include "statusbar/UnavailableCommandAlert.h"

#include <QCoreApplication>
#include <QMessageBox>

QMessageBox* UnavailableCommandAlert::show(const QString& text) {
    auto* box =
        new QMessageBox(QMessageBox::Information, QCoreApplication::applicationName(), text, QMessageBox::Ok);
    box->setObjectName(objectName);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
    box->raise();
    return box;
}
