// The power-saving confirmation as the user sees it: a warning with the two buttons in order.

#include "windows/MessageBoxConfirmationAlert.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// run() blocks in the box's modal loop until a button is clicked, so the click has to be queued
// beforehand. The zero timer fires inside that loop, when activeModalWidget() is the box. The
// lambda copies buttonIndex and the pointer, and fills the caller's list while run() is still
// waiting.
int answer(int buttonIndex, QStringList* seen) {
    QTimer::singleShot(0, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        *seen << box->text() << box->informativeText();
        const auto buttons = box->buttons();
        QStringList titles;
        for (QAbstractButton* b : buttons)
            titles << b->text();
        *seen << titles.join("|") << QString::number(box->icon() == QMessageBox::Warning);
        QPushButton* target = nullptr;
        for (QAbstractButton* b : buttons) {
            if (b->text() == (buttonIndex == 0 ? "Turn Wi-Fi off" : "Cancel"))
                target = qobject_cast<QPushButton*>(b);
        }
        ASSERT_NE(target, nullptr);
        target->click();
    });
    MessageBoxConfirmationAlert alert;
    return alert.run("Wi-Fi", "Turn Wi-Fi off", "Turn Wi-Fi off", "Cancel");
}

TEST(MessageBoxConfirmationAlert, FirstButtonAnswers1000AndTheOther1001) {
    QStringList seen;
    EXPECT_EQ(answer(0, &seen), ConfirmationAlert::firstButtonReturn);
    // One run adds four entries: text, informative text, the titles joined by "|", and "1" for a
    // warning icon. The size is asserted first because the lines below index the list.
    ASSERT_EQ(seen.size(), 4);
    EXPECT_EQ(seen[0], "Wi-Fi");
    EXPECT_EQ(seen[1], "Turn Wi-Fi off");
    EXPECT_TRUE(seen[2].contains("Turn Wi-Fi off") && seen[2].contains("Cancel"));
    EXPECT_EQ(seen[3], "1");
    seen.clear();
    EXPECT_EQ(answer(1, &seen), ConfirmationAlert::secondButtonReturn);
}

} // namespace
