/*
 * Layers a persistent map over registered defaults and keeps the persistent part in step with a
 * property-list file. Setters change memory, note the key in m_changed and notify observers;
 * synchronize() later merges those keys with the disk's contents and writes the result. A file
 * signature tells synchronize() and reloadFromDisk() whether the disk has moved on since the last
 * read or write. m_syncMutex serialises those two and is taken before m_lock, which guards the
 * maps and flags and is not held while the file is read or written. Observers have their own mutex
 * and are called with no lock held.
 */
#include "foundation/UserDefaults.h"

#include "foundation/Logging.h"
#include "foundation/PropertyList.h"
#include "foundation/UnreadableFile.h"
#include "foundation/VariantNumber.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QStandardPaths>
#include <sys/stat.h>
#include <vector>

namespace {

// What identifies one version of the file: a replacement changes the inode, an edit in place
// the size or the modification time.
std::optional<std::array<qint64, 5>> signatureOf(const QString& path) {
    struct stat info {};
    // Any stat() failure gives nullopt, an absent file included.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    // Times are folded into nanoseconds: 2 s and 5 ns give 2000000005. The status-change time
    // still moves when an edit keeps the size and puts the modification time back.
    return std::array<qint64, 5>{qint64(info.st_dev), qint64(info.st_ino), qint64(info.st_size),
                                 qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
                                 qint64(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec};
}

} // namespace

UserDefaults::UserDefaults(QString persistentFile)
    : m_file(std::move(persistentFile)) {
    load();
}

UserDefaults::~UserDefaults() {
    // The watcher goes first, so no file event can call reloadFromDisk() during the final save.
    // The read lock below is released before synchronize(), which takes the same lock for writing.
    m_watcher.reset();
    bool changed = false;
    {
        QReadLocker lock(&m_lock);
        changed = !m_changed.isEmpty();
    }
    if (changed)
        synchronize();
}

QString UserDefaults::standardFilePath() {
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return config + "/com.korvalen.Korvalen/Korvalen.plist";
}

UserDefaults& UserDefaults::standard() {
    // Never deleted, so the destructor's save does not run for this instance; its last changes
    // reach the disk through an explicit synchronize().
    static UserDefaults* instance = new UserDefaults(standardFilePath());
    return *instance;
}

// Called from the constructor, before another thread can reach the object, so the map is filled
// without m_lock. An absent file simply leaves the map empty; an unreadable one is moved aside.
void UserDefaults::load() {
    if (m_file.isEmpty())
        return;
    bool missing = false;
    QString error;
    if (auto disk = readDisk(missing, error)) {
        m_persistent = std::move(*disk);
        m_signature = signatureOf(m_file);
    } else if (!missing) {
        moveAside(error);
    }
}

std::optional<QVariantMap> UserDefaults::readDisk(bool& missing, QString& error) const {
    // The file is outside input: anything that is not a dictionary is unreadable as a whole.
    PropertyList::ReadResult read = PropertyList::read(m_file, maximumFileSize);
    missing = read.missing;
    if (!read.value) {
        error = read.error;
        return std::nullopt;
    }
    // Checked before toMap(), which turns a list, for example, into an empty map and would make a
    // foreign file look like one without settings.
    if (read.value->typeId() != QMetaType::QVariantMap) {
        error = m_file + QStringLiteral(": the root is not a dictionary");
        return std::nullopt;
    }
    return read.value->toMap();
}

// Must be called without m_lock, which it takes itself. A false result tells synchronize() to give
// up before writing.
bool UserDefaults::moveAside(const QString& why) {
    const QString aside = UnreadableFile::asidePath(m_file, QDateTime::currentDateTimeUtc());
    // A rename moves a FIFO, a device node or a symbolic link without opening it.
    if (::rename(QFile::encodeName(m_file).constData(), QFile::encodeName(aside).constData()) != 0) {
        {
            QWriteLocker lock(&m_lock);
            m_writeBlocked = true;
        }
        report(QStringLiteral("The settings file could not be read (%1) and could not be moved aside; "
                              "settings will not be saved until it is removed.")
                   .arg(why));
        return false;
    }
    {
        QWriteLocker lock(&m_lock);
        m_keptAside = aside;
        // With no signature, a file that appears here later counts as unknown and is read before
        // anything is saved over it.
        m_signature.reset();
    }
    report(QStringLiteral("The settings file could not be read (%1). It was kept as %2 and the settings "
                          "start from their defaults.")
               .arg(why, aside));
    return true;
}

void UserDefaults::report(const QString& message) {
    qCWarning(lcSettings).noquote() << message;
    m_problems.tell(message);
}

void UserDefaults::setProblemHandler(ProblemHandler handler) {
    m_problems.setHandler(std::move(handler));
}

QString UserDefaults::keptAsidePath() const {
    QReadLocker lock(&m_lock);
    return m_keptAside;
}

bool UserDefaults::lastSaveFailed() const {
    QReadLocker lock(&m_lock);
    return m_saveFailed;
}

void UserDefaults::registerDefaults(const QVariantMap& defaults) {
    QWriteLocker lock(&m_lock);
    // Merges key by key: a later call replaces the defaults it names and leaves the others.
    // Observers are not told.
    for (auto it = defaults.begin(); it != defaults.end(); ++it)
        m_registered.insert(it.key(), it.value());
}

QVariantMap UserDefaults::registeredDefaults() const {
    QReadLocker lock(&m_lock);
    return m_registered;
}

QVariant UserDefaults::object(const QString& key) const {
    QReadLocker lock(&m_lock);
    // No type check here: a persistent value wins even where the typed readers would reject it and
    // fall back.
    auto it = m_persistent.constFind(key);
    if (it != m_persistent.constEnd())
        return *it;
    return m_registered.value(key);
}

bool UserDefaults::hasPersistentValue(const QString& key) const {
    QReadLocker lock(&m_lock);
    return m_persistent.contains(key);
}

std::optional<bool> UserDefaults::toBool(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: {
        const qint64 n = v.toLongLong();
        // A stored 2 is neither true nor false; it gives nullopt and typed() moves on to the
        // registered value.
        if (n == 0 || n == 1)
            return n == 1;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

std::optional<qint64> UserDefaults::toInteger(const QVariant& v) {
    // Reals are truncated toward zero, so a stored 3.7 reads as 3.
    return VariantNumber::integer(v);
}

std::optional<double> UserDefaults::toDouble(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return v.toDouble();
    case QMetaType::Bool:
        return v.toBool() ? 1.0 : 0.0;
    default:
        return std::nullopt;
    }
}

std::optional<QString> UserDefaults::toText(const QVariant& v) {
    if (v.typeId() == QMetaType::QString)
        return v.toString();
    return std::nullopt;
}

// A value that `convert` rejects counts as absent at either level. With a persistent text "yes"
// and a registered true, boolForKey() skips the text and returns true; when neither level
// converts, `empty` is returned.
template <typename T>
T UserDefaults::typed(const QString& key, std::optional<T> (*convert)(const QVariant&), T empty) const {
    QReadLocker lock(&m_lock);
    auto it = m_persistent.constFind(key);
    if (it != m_persistent.constEnd()) {
        if (auto value = convert(*it))
            return *value;
    }
    auto reg = m_registered.constFind(key);
    if (reg != m_registered.constEnd()) {
        if (auto value = convert(*reg))
            return *value;
    }
    return empty;
}

bool UserDefaults::boolForKey(const QString& key) const {
    return typed<bool>(key, &toBool, false);
}
qint64 UserDefaults::integerForKey(const QString& key) const {
    return typed<qint64>(key, &toInteger, 0);
}
double UserDefaults::doubleForKey(const QString& key) const {
    return typed<double>(key, &toDouble, 0.0);
}
float UserDefaults::floatForKey(const QString& key) const {
    return static_cast<float>(typed<double>(key, &toDouble, 0.0));
}

// Same fallback as typed(), but the result stays optional so that a caller can tell a missing
// setting from an empty string.
std::optional<QString> UserDefaults::stringForKey(const QString& key) const {
    QReadLocker lock(&m_lock);
    auto it = m_persistent.constFind(key);
    if (it != m_persistent.constEnd()) {
        if (auto value = toText(*it))
            return value;
    }
    return toText(m_registered.value(key));
}

void UserDefaults::set(const QString& key, const QVariant& value) {
    if (!value.isValid()) {
        remove(key);
        return;
    }
    {
        QWriteLocker lock(&m_lock);
        // The type is compared as well because QVariant equality converts between numeric types:
        // replacing an integer 1 by a real 1.0 compares equal, yet must be saved.
        auto it = m_persistent.find(key);
        // An unchanged value is not a change to write over what another program may have put there.
        if (it == m_persistent.end() || *it != value || it->typeId() != value.typeId()) {
            m_persistent.insert(key, value);
            m_changed.insert(key);
        }
    }
    // Reached for an unchanged value too, so observers must not take a call as proof of a
    // difference.
    notify(key, value);
}

// Clears only the persistent value, so a registered default shows through again, although
// observers are passed an invalid value. Removing an absent key leaves no pending change and tells
// nobody.
void UserDefaults::remove(const QString& key) {
    {
        QWriteLocker lock(&m_lock);
        if (m_persistent.remove(key) == 0)
            return;
        m_changed.insert(key);
    }
    notify(key, QVariant());
}

// The caller must hold m_lock for writing. Say memory has a=1, b=2, c=3 with only a in m_changed,
// and the disk has a=9, b=5: a stays 1, b becomes 5 and is returned, and c is erased and listed in
// `removed`.
QVariantMap UserDefaults::adoptLocked(const QVariantMap& disk, QStringList& removed) {
    QVariantMap adopted;
    for (auto it = disk.begin(); it != disk.end(); ++it) {
        // This also keeps a key removed here, but still on disk, from coming back before the
        // removal is saved.
        if (m_changed.contains(it.key()))
            continue;
        auto mine = m_persistent.constFind(it.key());
        if (mine == m_persistent.constEnd() || *mine != it.value() || mine->typeId() != it->typeId()) {
            m_persistent.insert(it.key(), it.value());
            adopted.insert(it.key(), it.value());
        }
    }
    for (auto it = m_persistent.begin(); it != m_persistent.end();) {
        if (!disk.contains(it.key()) && !m_changed.contains(it.key())) {
            removed.append(it.key());
            it = m_persistent.erase(it);
        } else {
            ++it;
        }
    }
    return adopted;
}

void UserDefaults::reloadFromDisk() {
    if (m_file.isEmpty())
        return;
    QVariantMap adopted;
    QStringList removed;
    {
        std::lock_guard sync(m_syncMutex);
        // Taken before the read: if the file is replaced meanwhile, the stored signature will not
        // match and the next call reads again.
        const auto signature = signatureOf(m_file);
        {
            QReadLocker lock(&m_lock);
            // A match is also what stops a watch event caused by our own save from reading the
            // file back. Two absent signatures match as well: there was no file and there still is
            // none.
            if (signature == m_signature || m_writeBlocked)
                return;
        }
        bool missing = false;
        QString error;
        std::optional<QVariantMap> disk = readDisk(missing, error);
        if (!disk && !missing) {
            // Most likely another program is half-way through writing it; its next change is read.
            qCDebug(lcSettings).noquote() << "Outside change not read:" << error;
            // m_signature keeps its old value, so a later call still sees a difference and tries
            // again.
            return;
        }
        QWriteLocker lock(&m_lock);
        m_signature = signature;
        // An absent file is adopted as an empty map: keys without a pending change are dropped and
        // reported as removed.
        adopted = adoptLocked(disk.value_or(QVariantMap()), removed);
    }
    // Both locks are released by now, so an observer may itself call set() or synchronize().
    for (auto it = adopted.begin(); it != adopted.end(); ++it)
        notify(it.key(), it.value());
    for (const QString& key : removed)
        notify(key, QVariant());
}

bool UserDefaults::synchronize() {
    if (m_file.isEmpty()) {
        // With no file there is nothing to write, so pending changes count as saved.
        QWriteLocker lock(&m_lock);
        m_changed.clear();
        return true;
    }
    QVariantMap adopted;
    QStringList removed;
    bool written = false;
    {
        std::lock_guard sync(m_syncMutex);
        const auto signature = signatureOf(m_file);
        bool known = false;
        {
            QReadLocker lock(&m_lock);
            if (m_writeBlocked)
                return false;
            // An absent file is never known, so it is written again even when no change is
            // pending.
            known = signature && signature == m_signature;
            if (known && m_changed.isEmpty())
                return true;
        }
        std::optional<QVariantMap> disk;
        if (!known) {
            bool missing = false;
            QString error;
            disk = readDisk(missing, error);
            // Never written over: what cannot be read is kept for the user.
            if (!disk && !missing && !moveAside(error))
                return false;
        }

        // `changed` pairs each pending key with the value about to be written, an invalid one for
        // a removed key. The write then works on these copies, leaving readers and setters free to
        // go on.
        QVariantMap snapshot;
        QHash<QString, QVariant> changed;
        {
            QWriteLocker lock(&m_lock);
            if (!known)
                adopted = adoptLocked(disk.value_or(QVariantMap()), removed);
            snapshot = m_persistent;
            for (const QString& key : std::as_const(m_changed))
                changed.insert(key, m_persistent.value(key));
        }

        QDir().mkpath(QFileInfo(m_file).absolutePath());
        const std::optional<QString> failure = PropertyList::write(m_file, snapshot);
        written = !failure;
        bool firstFailure = false;
        {
            QWriteLocker lock(&m_lock);
            if (written) {
                // Taken anew after the write, so that reloadFromDisk() does not mistake our own
                // save for an outside change.
                m_signature = signatureOf(m_file);
                // A key changed again while the file was written stays to be written.
                for (auto it = changed.begin(); it != changed.end(); ++it) {
                    // If the snapshot held 1 and set() made it 2 during the write, the values
                    // differ and the key stays pending. A removed key that is still absent
                    // compares invalid with invalid and is cleared.
                    if (m_persistent.value(it.key()) == it.value())
                        m_changed.remove(it.key());
                }
            } else {
                // Forgetting the signature makes the next attempt read and merge the disk again.
                m_signature.reset();
                // Must be worked out before m_saveFailed is updated below; it limits the report to
                // the first failure in a row, and later ones go to the debug log.
                firstFailure = !m_saveFailed;
            }
            m_saveFailed = !written;
        }
        if (firstFailure)
            report(QStringLiteral("Settings cannot be saved (%1); changes last only until Korvalen quits.")
                       .arg(*failure));
        else if (failure)
            qCDebug(lcSettings).noquote() << "Still cannot save:" << *failure;
    }
    for (auto it = adopted.begin(); it != adopted.end(); ++it)
        notify(it.key(), it.value());
    for (const QString& key : removed)
        notify(key, QVariant());
    return written;
}

void UserDefaults::watchFile() {
    if (m_file.isEmpty() || m_watcher)
        return;
    const QString folder = QFileInfo(m_file).absolutePath();
    // The folder has to exist, since QFileSystemWatcher cannot watch a missing path.
    QDir().mkpath(folder);
    m_watcher = std::make_unique<QFileSystemWatcher>();
    QFileSystemWatcher* watcher = m_watcher.get();
    // Writers that edit in place are seen through the file's own watch, which a replacement ends;
    // it is set again after every change.
    auto follow = [this, watcher] {
        // The watch is restored before the reload, so an edit landing during the read can still
        // raise an event.
        if (QFileInfo::exists(m_file) && !watcher->files().contains(m_file))
            watcher->addPath(m_file);
        reloadFromDisk();
    };
    // The watcher is the context object of both connections, so they end when the destructor
    // resets it.
    QObject::connect(watcher, &QFileSystemWatcher::directoryChanged, watcher, follow);
    QObject::connect(watcher, &QFileSystemWatcher::fileChanged, watcher, follow);
    watcher->addPath(folder);
    if (QFileInfo::exists(m_file))
        watcher->addPath(m_file);
}

UserDefaults::ObserverId UserDefaults::addObserver(const QString& key, Observer observer) {
    std::lock_guard lock(m_observerMutex);
    const ObserverId id = m_nextObserver++;
    m_observers.emplace(key, std::make_pair(id, std::move(observer)));
    return id;
}

// An unknown id is ignored. A notify() already running on another thread works on its own copy, so
// the observer may still be called after this returns.
void UserDefaults::removeObserver(ObserverId id) {
    std::lock_guard lock(m_observerMutex);
    for (auto it = m_observers.begin(); it != m_observers.end(); ++it) {
        if (it->second.first == id) {
            m_observers.erase(it);
            return;
        }
    }
}

void UserDefaults::notify(const QString& key, const QVariant& value) {
    // Copied so that an observer can add or remove observers without deadlocking on
    // m_observerMutex or upsetting the iteration.
    std::vector<Observer> targets;
    {
        std::lock_guard lock(m_observerMutex);
        auto [first, last] = m_observers.equal_range(key);
        for (auto it = first; it != last; ++it)
            targets.push_back(it->second.second);
    }
    for (const auto& observer : targets)
        observer(key, value);
}
