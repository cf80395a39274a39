#pragma once
// Blocking org.freedesktop.DBus.Properties reads and writes on one service, with a bounded
// timeout. Built on plain method-call messages so that it is safe from any thread.

#include <QDBusConnection>
#include <QString>
#include <QVariant>
#include <optional>

class DBusProperties {
public:
    static constexpr int timeoutMs = 5000;

    DBusProperties(QDBusConnection connection, QString service);

    std::optional<QVariant> get(const QString& path, const QString& interface, const QString& name) const;
    // False when the service refused or did not answer; the error is printed.
    bool set(const QString& path, const QString& interface, const QString& name, const QVariant& value) const;

    QDBusConnection& connection() { return m_connection; }
    const QString& service() const { return m_service; }

private:
    mutable QDBusConnection m_connection;
    QString m_service;
};
