#pragma once
// The drop-down window's processor panel: the system, user and idle shares of the last sample.

#include <QWidget>

class QLabel;

class StatusBarCpuUsageVC : public QWidget {
    Q_OBJECT
public:
    explicit StatusBarCpuUsageVC(QWidget* parent = nullptr);

    void updateCpuUsage(double system, double user, double idle);
    // "%.1f" and "%".
    static QString percentText(double value);

private:
    QLabel* m_cpuIdle = nullptr;
    QLabel* m_cpuUser = nullptr;
    QLabel* m_cpuSystem = nullptr;
};
