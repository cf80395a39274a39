#pragma once
// A button of a group of mutually exclusive choices (sections, intervals, history types). A
// button that is on cannot be switched off by clicking it: only its owner switches it off, by
// switching another one on. Owners also refuse clicks while a page slide runs.

#include <QPushButton>

class ToggleButton : public QPushButton {
    Q_OBJECT
public:
    explicit ToggleButton(const QString& text = {}, QWidget* parent = nullptr);

    bool isEnableMouseDown() const { return m_isEnableMouseDown; }
    void setEnableMouseDown(bool enabled) { m_isEnableMouseDown = enabled; }

    // The owner's "state": on means chosen.
    bool isOn() const { return isChecked(); }
    void setOn(bool on) { setChecked(on); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // A click only asks the owner; the owner sets the state.
    void nextCheckState() override {}

private:
    bool acceptsPress() const { return !isChecked() && m_isEnableMouseDown; }

    bool m_isEnableMouseDown = true;
};
