#pragma once
// The page container of the chart pages: pages slide vertically, and pages can be blocked. A
// blocked page is never shown; the container's last page (the disabled-feature page) shows in
// its place. With the content blocked no switch happens at all and the last page shows.
// Vertical "bounds origin" y = h puts a page's content one height below the container, y = -h
// one height above; a slide brings the new content up from below.

#include "windows/PageController.h"

#include <QSet>

class ChartPageController : public PageController {
    Q_OBJECT
public:
    explicit ChartPageController(QWidget* parent = nullptr);

    qint64 blockedIndex() const { return m_blockedIndex; }
    // The page a lifted content block returns to; an owner that switched while the content was
    // blocked moves it to the page it chose.
    void setBlockedIndex(qint64 index) { m_blockedIndex = index; }
    bool isBlockContent() const { return m_isBlockContent; }
    const QSet<qint64>& blockedContents() const { return m_blockedContents; }
    qint64 lastIndex() const { return viewControllers().size() - 1; }

    // Refused while the content is blocked (only the completion runs); a blocked page is
    // replaced by the last page.
    void showPage(qint64 index, std::function<void()> completion = {}) override;
    void blockPage(qint64 index);
    // Lifts every page block; slides back to `index` when the last page stands in for it.
    void unblockPages(qint64 index);
    void setBlockContent(bool flag, std::function<void()> completion = {});

protected:
    void transitionPage(QWidget* from, QWidget* to) override;
    void showCurrentPage() override;
    void addPages() override;
    void hidePage(qint64 index) override;
    void layOutPages() override;

private:
    qint64 m_blockedIndex = 0;
    bool m_isBlockContent = false;
    QSet<qint64> m_blockedContents;
};
