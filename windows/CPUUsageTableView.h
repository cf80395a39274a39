#pragma once
// The processor-usage table: once focused it keeps the active look of its selection, so the row
// that Force Quit acts on stays plainly marked while the user reaches for the button.

#include <QTableWidget>

class CPUUsageTableView : public QTableWidget {
    Q_OBJECT
public:
    explicit CPUUsageTableView(QWidget* parent = nullptr);

    // Always no: the table never gives up the focus look.
    bool resignFirstResponder() const { return false; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void keepActiveSelectionColours();
};
