#pragma once
// Makes the main window's pages by identifier. Pages register their factory; the identifiers of
// the menu's pages that have none yet get a placeholder page, and unknown identifiers nothing.

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

class ScreensStoryboard {
public:
    using PageFactory = std::function<QWidget*()>;

    static ScreensStoryboard& shared();

    void registerPage(const QString& identifier, PageFactory factory);
    // A new page, owned by the caller; null for an identifier that names no page.
    QWidget* instantiateController(const QString& identifier) const;

    // The identifiers of the pages the menu list names.
    static const QStringList& knownIdentifiers();

private:
    QHash<QString, PageFactory> m_factories;
};
