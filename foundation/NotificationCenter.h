#pragma once
// Named notifications with a sender and an optional payload. Delivery is synchronous, on the
// posting thread, in the order the observers were added.

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

struct Notification {
    QString name;
    const void* sender = nullptr;
    QVariant userInfo;
};

class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    // `sender` null observes every sender.
    void addObserver(const void* owner, const QString& name, Handler handler, const void* sender = nullptr);
    void removeObserver(const void* owner);
    void removeObserver(const void* owner, const QString& name);
    void post(const QString& name, const void* sender = nullptr, const QVariant& userInfo = {});

private:
    struct Entry {
        const void* owner;
        QString name;
        const void* sender;
        Handler handler;
        bool removed = false;
    };
    std::mutex m_mutex;
    std::vector<std::shared_ptr<Entry>> m_entries;
};
