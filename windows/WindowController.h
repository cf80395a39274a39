#pragma once
// Owns one top-level window, made on first use by the factory it was given, and its content.
// Loading the window emits windowDidLoad, through which the main window's controller becomes the
// application's one main-window controller.

#include <QObject>
#include <functional>
#include <memory>

class QWidget;

class WindowController : public QObject {
    Q_OBJECT
public:
    using WindowFactory = std::function<std::unique_ptr<QWidget>()>;

    explicit WindowController(WindowFactory factory, QObject* parent = nullptr);
    ~WindowController() override;

    // Loads the window on first use; null when the factory makes none.
    QWidget* window();
    bool isWindowLoaded() const { return m_window != nullptr; }
    // A main window's central widget, else the window itself; null before loading.
    QWidget* contentViewController() const;

    // Loads, shows and raises the window, restoring it if minimised.
    virtual void showWindow();
    // Closes the window if it has been loaded.
    void close();

signals:
    void windowDidLoad(WindowController* controller);

private:
    WindowFactory m_factory;
    std::unique_ptr<QWidget> m_window;
};
