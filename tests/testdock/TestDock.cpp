// A small dock for the end-to-end tests: a frameless window at a given place with one push button
// per application name, shown to the accessibility bus through Qt's bridge. Prints "ready" once
// drawn on the display; reads "add NAME" lines on standard input to add a tile.
// KORVALEN_TEST_DOCK_STYLE=light draws it light.
//
// korvalen_test_dock X Y TILE_SIZE NAME...

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

bool isLight() {
    return qEnvironmentVariable("KORVALEN_TEST_DOCK_STYLE") == QLatin1String("light");
}

QPushButton* addTile(QWidget* tiles, const QString& name, int size) {
    auto* tile = new QPushButton(name.left(1), tiles);
    tile->setAccessibleName(name);
    tile->setFixedSize(size, size);
    tile->setFlat(true);
    tile->setStyleSheet(
        isLight() ? QStringLiteral("QPushButton { background: #e5e9f0; color: #2e3440; font-size: 22px;"
                                   " border: 2px solid #c0c8d6; border-radius: 12px; }")
                  : QStringLiteral("QPushButton { background: #3b4252; color: white; font-size: 22px;"
                                   " border: 2px solid #4c566a; border-radius: 12px; }"));
    tiles->layout()->addWidget(tile);
    return tile;
}

// Prints "ready" after the first paint in the program has reached the display.
class FirstPaint : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            // After the paint the backing store is flushed; the sync waits until the display
            // has handled it.
            QTimer::singleShot(0, this, [] {
                QGuiApplication::sync();
                std::cout << "ready" << std::endl;
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 4) {
        std::cerr << "usage: korvalen_test_dock X Y TILE_SIZE NAME..." << std::endl;
        return 2;
    }
    const int x = arguments.at(1).toInt();
    const int y = arguments.at(2).toInt();
    const int size = arguments.at(3).toInt();

    QWidget window;
    window.setWindowTitle(QStringLiteral("Test Dock"));
    window.setWindowFlags(Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    window.setStyleSheet(isLight() ? QStringLiteral("background: #f5f6f8;")
                                   : QStringLiteral("background: #2e3440;"));
    auto* outer = new QHBoxLayout(&window);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* tiles = new QWidget(&window);
    tiles->setAccessibleName(QStringLiteral("Tiles"));
    auto* row = new QHBoxLayout(tiles);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    outer->addWidget(tiles);
    for (const QString& name : arguments.mid(4))
        addTile(tiles, name, size);
    window.move(x, y);
    // Ready once the window has been drawn and the display has taken the drawing, so that a
    // screenshot taken after "ready" shows the dock.
    FirstPaint painted;
    app.installEventFilter(&painted);
    window.show();

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        std::string line;
        if (!std::getline(std::cin, line)) {
            input.setEnabled(false);
            return;
        }
        const QString command = QString::fromStdString(line).trimmed();
        if (command.startsWith(QLatin1String("add "))) {
            addTile(tiles, command.mid(4), size);
            window.adjustSize();
        }
        std::cout << "done" << std::endl;
    });
    return app.exec();
}
