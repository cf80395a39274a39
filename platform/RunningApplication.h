#pragma once
// One running application as the workspace sees it. Instances are shared: the workspace hands out
// the same object for as long as the same process runs, so callers may compare them by identity,
// and a new process that reuses an old pid is a different object.

#include <QIcon>
#include <QString>
#include <QUrl>
#include <memory>
#include <mutex>
#include <optional>

class RunningApplication {
public:
    enum class ActivationPolicy { Regular, Accessory, Prohibited };

    struct Info {
        qint64 processIdentifier = 0;
        QString localizedName;
        QString bundleIdentifier;
        QUrl bundleURL;
        // A theme icon name or an absolute file path; empty for none.
        QString iconName;
        ActivationPolicy activationPolicy = ActivationPolicy::Regular;
    };

    explicit RunningApplication(Info info);

    qint64 processIdentifier() const { return m_info.processIdentifier; }
    const QString& localizedName() const { return m_info.localizedName; }
    const QString& bundleIdentifier() const { return m_info.bundleIdentifier; }
    const QUrl& bundleURL() const { return m_info.bundleURL; }
    const QString& iconName() const { return m_info.iconName; }
    ActivationPolicy activationPolicy() const { return m_info.activationPolicy; }

    // Resolved on first use. Call on the main thread: Qt's icon loader is not thread-safe.
    QIcon icon() const;

private:
    Info m_info;
    mutable std::mutex m_iconMutex;
    mutable std::optional<QIcon> m_icon;
};

using RunningApplicationPtr = std::shared_ptr<const RunningApplication>;
