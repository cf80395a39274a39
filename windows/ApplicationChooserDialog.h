#pragma once
// The sheet in which the user picks one installed application: a filter field over the list of
// applications with their icons.

#include "platform/InstalledApplications.h"

#include <QDialog>
#include <optional>

class QLineEdit;
class QListWidget;
class QPushButton;

class ApplicationChooserDialog : public QDialog {
    Q_OBJECT
public:
    ApplicationChooserDialog(const QList<InstalledApplication>& applications, QWidget* parent = nullptr);

    // The highlighted application, or nothing.
    std::optional<InstalledApplication> selectedApplication() const;
    QListWidget* applicationList() const { return m_list; }

    // A theme icon name or an absolute path; a generic program icon when neither gives one.
    static QIcon iconFor(const QString& iconName);

private:
    void filter(const QString& text);

    QList<InstalledApplication> m_applications;
    QLineEdit* m_search = nullptr;
    QListWidget* m_list = nullptr;
    QPushButton* m_add = nullptr;
};
