#pragma once
// The usage-event and crash-report front. Events are kept by a local recorder, and only while
// the user allows it; nothing ever leaves the machine. The application secret is held but never
// logged or written anywhere.

#include <QDateTime>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <mutex>
#include <vector>

class UsageReporter {
public:
    struct Event {
        QString name;
        QVariantMap properties;
        QDateTime date;
    };
    enum class Service { CrashReports, UsageEvents };

    static UsageReporter& shared();

    void start(const QString& appSecret, const std::vector<Service>& services);
    void setUserId(const QString& userId);
    void setServiceEnabled(Service service, bool enabled);
    // Decides, at each event, whether the user allows events to be recorded.
    void setAllowed(std::function<bool()> allowed);

    bool isStarted() const;
    bool isServiceEnabled(Service service) const;
    QString userId() const;
    bool hasAppSecret() const;

    void trackEvent(const QString& name, const QVariantMap& properties = {});
    // The "Error" event every subsystem reports failures with.
    void trackError(const QString& code, const QString& message);

    std::vector<Event> recordedEvents() const;
    void clearRecordedEvents();
    // Tests and a second start in one process begin from a clean reporter.
    void reset();

private:
    mutable std::mutex m_mutex;
    bool m_started = false;
    QString m_secret;
    QString m_userId;
    bool m_crashEnabled = false;
    bool m_usageEnabled = false;
    std::function<bool()> m_allowed;
    std::vector<Event> m_events;
};
