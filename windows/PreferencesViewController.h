#pragma once
// The preferences window: a row of tabs above the selected pane. The window takes each pane's
// laid-out size when the pane is selected (growing or shrinking with a short animation while its
// top edge stays put) and the pane's label as its title.

#include "windows/ViewController.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QPropertyAnimation>
#include <QSize>
#include <QString>
#include <memory>
#include <vector>

class QStackedWidget;
class QTabBar;

class PreferencesViewController : public ViewController {
    Q_OBJECT
public:
    static constexpr int defaultSide = 500;

    explicit PreferencesViewController(QWidget* parent = nullptr);
    ~PreferencesViewController() override;

    // Appends a pane under `label`; the first pane added is selected.
    void addTabViewItem(QWidget* pane, const QString& label);
    int count() const;
    QWidget* tabViewItem(int index) const;
    QWidget* selectedTabViewItem() const;
    QString label(const QWidget* item) const;
    // Selects the pane at `index` as a click on its tab does; an index outside the tabs is ignored.
    void selectTabViewItem(int index);

    // The size recorded for each pane the first time it was about to be selected (and again each
    // later time), by identity.
    const QHash<const QWidget*, QSize>& tabViewSizes() const { return m_tabViewSizes; }
    // The window size that shows a pane of `contentSize` under the tabs.
    QSize windowSizeFor(const QSize& contentSize) const;
    // The running resize, or null.
    QPropertyAnimation* resizeAnimation() const { return m_animation; }

    QTabBar* tabBar() const { return m_tabBar; }
    // Keeps what the panes refer to until they are gone.
    void retain(std::shared_ptr<void> resource) { m_retained.push_back(std::move(resource)); }

protected:
    void viewWillAppear() override;
    void tabViewWillSelectTabViewItem(QWidget* item);
    void tabViewDidSelectTabViewItem(QWidget* item);

private:
    QTabBar* m_tabBar = nullptr;
    QStackedWidget* m_stack = nullptr;
    QList<QPointer<QWidget>> m_items;
    QList<QString> m_labels;
    QHash<const QWidget*, QSize> m_tabViewSizes;
    QPointer<QPropertyAnimation> m_animation;
    bool m_selecting = false;
    bool m_placed = false;
    std::vector<std::shared_ptr<void>> m_retained;
};
