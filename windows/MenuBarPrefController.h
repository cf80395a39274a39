#pragma once
// The menu-bar pane: the font of the menu-bar text, and what the status item shows on battery,
// while charging and when charged. The percentage radio pairs write "show only below a level".

#include "windows/ViewController.h"

#include <QFont>
#include <QPointer>

class QAbstractButton;
class QFontDialog;
class QLabel;
class QRadioButton;
class QTabWidget;
class SettingsBinder;
struct PreferencesEnvironment;

class MenuBarPrefController : public ViewController {
    Q_OBJECT
public:
    static constexpr int alwaysTag = 0;
    static constexpr double defaultFontSize = 12.0;

    MenuBarPrefController(const PreferencesEnvironment& environment, SettingsBinder& binder,
                          QWidget* parent = nullptr);
    ~MenuBarPrefController() override;

    const QFont& currentFont() const { return m_currentFont; }
    const QFont& defaultFont() const { return m_defaultFont; }
    QLabel* currentFontTextField() const { return m_currentFontTextField; }
    QRadioButton* alwaysButtonOnBattery() const { return m_alwaysButtonOnBattery; }
    QRadioButton* whenPercentLessButtonOnBattery() const { return m_whenPercentLessButtonOnBattery; }
    QRadioButton* alwaysButtonCharging() const { return m_alwaysButtonCharging; }
    QRadioButton* whenPercentLessButtonCharging() const { return m_whenPercentLessButtonCharging; }

    void showFontPanel();
    // The font the panel now shows replaces the current one and is stored.
    void fontDidChange(const QFont& font);
    void resetFontToDefault();
    void showPercentIfNeedOnBattery(QAbstractButton* sender);
    void showPercentIfNeedCharging(QAbstractButton* sender);

    // "Font: <family> <size with one decimal>".
    static QString fontLabelText(const QFont& font);
    // The system font at 12 points.
    static QFont systemFont();

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;

private:
    void refreshFontLabel();
    void storeFont(const QFont& font);
    void setRadios();
    QWidget* statePage(const QString& state);

    const PreferencesEnvironment& m_env;
    SettingsBinder& m_binder;
    QFont m_currentFont;
    QFont m_defaultFont;
    QLabel* m_currentFontTextField = nullptr;
    QRadioButton* m_alwaysButtonOnBattery = nullptr;
    QRadioButton* m_whenPercentLessButtonOnBattery = nullptr;
    QRadioButton* m_alwaysButtonCharging = nullptr;
    QRadioButton* m_whenPercentLessButtonCharging = nullptr;
    QPointer<QFontDialog> m_fontPanel;
};
