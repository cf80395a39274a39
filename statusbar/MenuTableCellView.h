#pragma once
// One row of the main window's menu: an icon and a title on a sliding layer, with a highlight
// behind them while the row is selected. The layer sits at x = 55 while selected, at 0 otherwise.

#include <QIcon>
#include <QWidget>

class AnimationGroup;
class QLabel;

class MenuTableCellView : public QWidget {
    Q_OBJECT
public:
    static constexpr int rowHeight = 44;

    explicit MenuTableCellView(QWidget* parent = nullptr);

    QWidget* selectionView() const { return m_selectionView; }
    QLabel* menuIcon() const { return m_menuIcon; }
    QLabel* menuTitle() const { return m_menuTitle; }
    // The moving part of the cell.
    QWidget* layer() const { return m_layer; }

    QIcon image;
    QIcon selectedImage;
    // The selected look last set through setSelected.
    bool isFirstMenuItem = false;
    double leadingConstraintConstant = 55;

    // The cell width at which the title shows whole, in either place of the layer.
    int widthForTitle() const;
    // The present look again, in the window's present palette.
    void refreshLook();
    // Selected or normal look at once.
    void setSelected(bool flag);
    // The same look, with the layer sliding to its place inside `group`.
    void animateSelection(bool flag, AnimationGroup& group);

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyLook(bool flag);
    int layerX(bool selected) const;

    QWidget* m_layer = nullptr;
    QWidget* m_selectionView = nullptr;
    QLabel* m_menuIcon = nullptr;
    QLabel* m_menuTitle = nullptr;
};
