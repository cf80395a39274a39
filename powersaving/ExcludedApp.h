#pragma once
// One entry of the excluded-apps list: an application (by bundle URL) that the quit-all mode
// never touches. Two entries are the same entry when their URLs are equal.

#include <QHashFunctions>
#include <QString>
#include <QUrl>
#include <memory>

class ExcludedApp {
public:
    ExcludedApp(QString appName, QUrl appUrl, QString appBundleIdentifier)
        : appName(std::move(appName))
        , appUrl(std::move(appUrl))
        , appBundleIdentifier(std::move(appBundleIdentifier)) {}

    QString appName;
    QUrl appUrl;
    QString appBundleIdentifier;

    bool operator==(const ExcludedApp& other) const { return appUrl == other.appUrl; }
};

using ExcludedAppPtr = std::shared_ptr<ExcludedApp>;

inline size_t qHash(const ExcludedApp& app, size_t seed = 0) {
    return qHash(app.appUrl, seed);
}
