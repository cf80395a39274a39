#pragma once
// Stands in for a page whose feature is switched off: says so and offers the way to the
// preferences window, where it is switched on again.

#include "windows/ViewController.h"

#include <functional>

class QLabel;
class QPushButton;

class DisabledScreenVC : public ViewController {
    Q_OBJECT
public:
    // `message` says what is off; `showPreferences` opens the preferences window (nothing when
    // empty).
    DisabledScreenVC(const QString& message, std::function<void()> showPreferences,
                     QWidget* parent = nullptr);

    QPushButton* preferencesButton() const { return m_preferencesButton; }
    QLabel* messageLabel() const { return m_messageLabel; }

protected:
    void viewDidLoad() override;

private:
    QLabel* m_messageLabel = nullptr;
    QPushButton* m_preferencesButton = nullptr;
    std::function<void()> m_showPreferences;
};
