#pragma once
// Settings storage: a registration domain (shipped defaults) under a persistent domain kept in a
// property-list file. Reads are typed and strict: a stored value of the wrong type is ignored.

#include <QObject>
#include <QReadWriteLock>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <map>
#include <mutex>
#include <optional>

class UserDefaults {
public:
    using ObserverId = quint64;
    // Called on the thread that made the change, outside any lock. An invalid value means the key
    // was removed from the persistent domain.
    using Observer = std::function<void(const QString& key, const QVariant& newValue)>;

    // An empty path keeps the persistent domain in memory only.
    explicit UserDefaults(QString persistentFile = {});
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    // The application's instance; the file is "<XDG config>/com.korvalen.Korvalen/Korvalen.plist".
    static UserDefaults& standard();
    static QString standardFilePath();

    void registerDefaults(const QVariantMap& defaults);
    QVariantMap registeredDefaults() const;

    // The persistent value if there is one, else the registered one, else invalid.
    QVariant object(const QString& key) const;
    bool hasPersistentValue(const QString& key) const;

    bool boolForKey(const QString& key) const;
    qint64 integerForKey(const QString& key) const;
    double doubleForKey(const QString& key) const;
    float floatForKey(const QString& key) const;
    std::optional<QString> stringForKey(const QString& key) const;

    void set(const QString& key, const QVariant& value);
    void remove(const QString& key);
    // Writes the persistent domain to its file atomically; false when that failed.
    bool synchronize();

    ObserverId addObserver(const QString& key, Observer observer);
    void removeObserver(ObserverId id);

    // Strict conversions shared by the typed readers; nullopt when the value is not of the type.
    static std::optional<bool> toBool(const QVariant& v);
    static std::optional<qint64> toInteger(const QVariant& v);
    static std::optional<double> toDouble(const QVariant& v);
    static std::optional<QString> toText(const QVariant& v);

private:
    template <typename T>
    T typed(const QString& key, std::optional<T> (*convert)(const QVariant&), T empty) const;
    void notify(const QString& key, const QVariant& value);
    void load();

    QString m_file;
    mutable QReadWriteLock m_lock;
    QVariantMap m_registered;
    QVariantMap m_persistent;
    bool m_dirty = false;

    std::mutex m_observerMutex;
    ObserverId m_nextObserver = 1;
    std::multimap<QString, std::pair<ObserverId, Observer>> m_observers;
};
