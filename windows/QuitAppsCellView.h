#pragma once
// One rule of the quit-apps list in the list editor: the application's icon and name, its minutes
// and its action, each change written straight back through the quit-apps engine.

#include "powersaving/QuitApp.h"

#include <QWidget>

class AppsManager;
class QComboBox;
class QLabel;
class QLineEdit;

class QuitAppsCellView : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* identifier = "QuitAppsCellView";

    explicit QuitAppsCellView(AppsManager& manager, QWidget* parent = nullptr);

    // Shows the rule; the minutes field gets an integer-only formatter that beeps through `beep`.
    void fill(const QuitAppPtr& rule, const QIcon& icon, std::function<void()> beep);

    QLabel* textField() const { return m_textField; }
    QLabel* imageView() const { return m_imageView; }
    QLineEdit* minutesTextField() const { return m_minutesTextField; }
    QComboBox* popUpButton() const { return m_popUpButton; }
    const QuitAppPtr& quitApp() const { return m_quitApp; }

    // The pop-up's action: the selected item's tag becomes the rule's action.
    void changeValue();
    // The minutes field's action: the number's absolute value becomes the rule's minutes. An empty
    // text changes nothing; text that is no number, or a number no timer can wait for, is refused
    // and the field marked invalid.
    void changeMinutes();

private:
    AppsManager& m_manager;
    QLabel* m_imageView = nullptr;
    QLabel* m_textField = nullptr;
    QLineEdit* m_minutesTextField = nullptr;
    QComboBox* m_popUpButton = nullptr;
    QuitAppPtr m_quitApp;
};
