#pragma once
// The installed applications a test sets.

#include "platform/InstalledApplications.h"

class SimInstalledApplications : public InstalledApplications {
public:
    QList<InstalledApplication> installedApplications() override { return m_applications; }
    void setApplications(QList<InstalledApplication> applications) {
        m_applications = std::move(applications);
    }

private:
    QList<InstalledApplication> m_applications;
};
