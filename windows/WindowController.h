#pragma once
// Owns one top-level window, made on first use by the factory it was given, and its content.
// Loading the window emits windowDidLoad, through which the main window's controller becomes the
// application's one main-window controller.

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class QWidget;
class Window;

class WindowController : public QObject {
    Q_OBJECT
public:
    using WindowFactory = std::function<std::unique_ptr<Window>()>;

    explicit WindowController(WindowFactory factory, QObject* parent = nullptr);
    ~WindowController() override;

    // Loads the window on first use.
    Window* window();
    bool isWindowLoaded() const { return m_window != nullptr; }
    // The window's central widget, once loaded.
    QWidget* contentViewController() const;

    // Loads, shows and raises the window.
    void showWindow();
    // Closes the window if it has been loaded.
    void close();

signals:
    void windowDidLoad(WindowController* controller);

private:
    WindowFactory m_factory;
    std::unique_ptr<Window> m_window;
};
