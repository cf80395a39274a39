#include "foundation/UserDefaults.h"

#include "foundation/PropertyList.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cmath>
#include <limits>
#include <vector>

UserDefaults::UserDefaults(QString persistentFile)
    : m_file(std::move(persistentFile)) {
    load();
}

UserDefaults::~UserDefaults() {
    if (m_dirty)
        synchronize();
}

QString UserDefaults::standardFilePath() {
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return config + "/com.korvalen.Korvalen/Korvalen.plist";
}

UserDefaults& UserDefaults::standard() {
    static UserDefaults* instance = new UserDefaults(standardFilePath());
    return *instance;
}

void UserDefaults::load() {
    if (m_file.isEmpty() || !QFileInfo::exists(m_file))
        return;
    // The file is outside input: anything that is not a dictionary is ignored as a whole.
    const auto root = PropertyList::readFile(m_file);
    if (root && root->typeId() == QMetaType::QVariantMap)
        m_persistent = root->toMap();
    else
        qWarning("UserDefaults: %s is not a property-list dictionary; starting empty", qPrintable(m_file));
}

void UserDefaults::registerDefaults(const QVariantMap& defaults) {
    QWriteLocker lock(&m_lock);
    for (auto it = defaults.begin(); it != defaults.end(); ++it)
        m_registered.insert(it.key(), it.value());
}

QVariantMap UserDefaults::registeredDefaults() const {
    QReadLocker lock(&m_lock);
    return m_registered;
}

QVariant UserDefaults::object(const QString& key) const {
    QReadLocker lock(&m_lock);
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
        if (n == 0 || n == 1)
            return n == 1;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

std::optional<qint64> UserDefaults::toInteger(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        return v.toLongLong();
    case QMetaType::ULongLong:
        if (v.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return v.toLongLong();
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        if (!std::isfinite(d) || d < -9.2e18 || d > 9.2e18)
            return std::nullopt;
        return static_cast<qint64>(std::trunc(d));
    }
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    default:
        return std::nullopt;
    }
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
        m_persistent.insert(key, value);
        m_dirty = true;
    }
    notify(key, value);
}

void UserDefaults::remove(const QString& key) {
    {
        QWriteLocker lock(&m_lock);
        if (m_persistent.remove(key) == 0)
            return;
        m_dirty = true;
    }
    notify(key, QVariant());
}

bool UserDefaults::synchronize() {
    QVariantMap snapshot;
    {
        QWriteLocker lock(&m_lock);
        if (m_file.isEmpty()) {
            m_dirty = false;
            return true;
        }
        snapshot = m_persistent;
        m_dirty = false;
    }
    QDir().mkpath(QFileInfo(m_file).absolutePath());
    const bool written = PropertyList::writeFile(m_file, snapshot);
    if (!written) {
        QWriteLocker lock(&m_lock);
        m_dirty = true;
    }
    return written;
}

UserDefaults::ObserverId UserDefaults::addObserver(const QString& key, Observer observer) {
    std::lock_guard lock(m_observerMutex);
    const ObserverId id = m_nextObserver++;
    m_observers.emplace(key, std::make_pair(id, std::move(observer)));
    return id;
}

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
