#pragma once
// Settings storage: a registration domain (shipped defaults) under a persistent domain kept in a
// property-list file. Reads are typed and strict: a stored value of the wrong type is ignored.
//
// The file is shared with other programs: a file that cannot be read is moved aside, never
// overwritten; a save writes only the keys changed in this process over what is on disk; and,
// once watched, a change of the file by another program is read in and reported to observers.

#include "foundation/ProblemQueue.h"

#include <QObject>
#include <QReadWriteLock>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

class QFileSystemWatcher;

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
    // Merges the keys changed in this process into the file on disk and writes it atomically;
    // false when that failed (the changes are kept for the next attempt).
    bool synchronize();
    // Reads changes that another program made to the file; observers hear of each changed key.
    void reloadFromDisk();
    // Follows the file from now on (a watch on its folder, since writers replace the file).
    // Needs an event loop on the calling thread.
    void watchFile();

    // Problems that lose the user's settings (a file kept aside, saves failing), each told once,
    // on the thread that met it. Problems met before a handler is set are handed to it at once.
    using ProblemHandler = ProblemQueue::Handler;
    void setProblemHandler(ProblemHandler handler);
    // Where an unreadable settings file was moved this session; empty when none was.
    QString keptAsidePath() const;
    // True from a failed save until the next one succeeds.
    bool lastSaveFailed() const;

    // Settings are a few hundred keys; anything larger is not a settings file.
    static constexpr qint64 maximumFileSize = 4 * 1024 * 1024;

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
    // The file's map; nullopt when it is unreadable. `missing` tells an absent file apart.
    std::optional<QVariantMap> readDisk(bool& missing, QString& error) const;
    bool moveAside(const QString& why);
    void report(const QString& message);
    // Takes the disk's values for every key not changed in-process; returns what changed.
    QVariantMap adoptLocked(const QVariantMap& disk, QStringList& removed);

    QString m_file;
    mutable QReadWriteLock m_lock;
    QVariantMap m_registered;
    QVariantMap m_persistent;
    // Keys set or removed in this process since they were last written.
    QSet<QString> m_changed;
    QString m_keptAside;
    // Set when an unreadable file could not be moved aside: it is then never written over.
    bool m_writeBlocked = false;
    bool m_saveFailed = false;

    // The file as last read or written; another value means another program changed it.
    std::optional<std::array<qint64, 5>> m_signature;
    std::mutex m_syncMutex;
    ProblemQueue m_problems;
    std::unique_ptr<QFileSystemWatcher> m_watcher;

    std::mutex m_observerMutex;
    ObserverId m_nextObserver = 1;
    std::multimap<QString, std::pair<ObserverId, Observer>> m_observers;
};
