/*
 * Asks a two-button question in a warning box, blocks until it is answered and turns the answer
 * into a return code.
 */
#include "windows/MessageBoxConfirmationAlert.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

int MessageBoxConfirmationAlert::run(const QString& messageText, const QString& informativeText,
                                     const QString& firstButton, const QString& secondButton) {
    QMessageBox box;
    box.setIcon(QMessageBox::Warning);
    box.setText(messageText);
    box.setInformativeText(informativeText);
    QPushButton* first = box.addButton(firstButton, QMessageBox::AcceptRole);
    box.addButton(secondButton, QMessageBox::RejectRole);
    box.setDefaultButton(first);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.show();
    box.raise();
    box.activateWindow();
    box.exec();
    // Escape or closing the box counts as the second button, so only the first button itself
    // confirms.
    return box.clickedButton() == first ? firstButtonReturn : secondButtonReturn;
}
