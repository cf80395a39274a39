#pragma once
// The About window's content: the application's icon, name and version with build number, taken
// from the information dictionary once the view has loaded. Each showing is reported as the
// "Show Window" event of the "About" window while the user shares usage data.

#include "windows/ViewController.h"

#include <QPoint>
#include <QVariantMap>
#include <optional>

class PreferencesManager;
class QLabel;
class UsageReporter;

class AboutViewController : public ViewController {
    Q_OBJECT
public:
    // No `infoDictionary` leaves both labels with their initial texts.
    AboutViewController(std::optional<QVariantMap> infoDictionary, PreferencesManager& pref,
                        UsageReporter& usage, QWidget* parent = nullptr);

    QLabel* versionLabel() const { return m_versionLabel; }
    QLabel* appNameLabel() const { return m_appNameLabel; }

    // Whether dragging the background moves the window.
    void setMovableByWindowBackground(bool movable) { m_movableByWindowBackground = movable; }
    bool isMovableByWindowBackground() const { return m_movableByWindowBackground; }

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::optional<QVariantMap> m_infoDictionary;
    PreferencesManager& m_pref;
    UsageReporter& m_usage;
    QLabel* m_versionLabel = nullptr;
    QLabel* m_appNameLabel = nullptr;
    bool m_movableByWindowBackground = false;
    // Where the press caught the window, while the window is dragged by hand.
    std::optional<QPoint> m_dragOffset;
};
