#pragma once
// What the screenshot tests share: the folder their pictures go to, and the dark palette that
// the energy and history pictures are taken in.

#include <QColor>
#include <QPalette>
#include <QString>

class ScreenshotKit {
public:
    static QString artifactsDir() { return QStringLiteral(KORVALEN_BINARY_DIR "/artifacts"); }

    static QPalette darkPalette() {
        QPalette p;
        p.setColor(QPalette::Window, QColor(43, 43, 48));
        p.setColor(QPalette::WindowText, QColor(236, 236, 240));
        p.setColor(QPalette::Base, QColor(32, 32, 36));
        p.setColor(QPalette::AlternateBase, QColor(40, 40, 45));
        p.setColor(QPalette::Text, QColor(236, 236, 240));
        p.setColor(QPalette::Button, QColor(58, 58, 64));
        p.setColor(QPalette::ButtonText, QColor(236, 236, 240));
        p.setColor(QPalette::Mid, QColor(80, 80, 88));
        p.setColor(QPalette::Highlight, QColor(21, 126, 251));
        p.setColor(QPalette::HighlightedText, Qt::white);
        return p;
    }
};
