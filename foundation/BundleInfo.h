#pragma once
// The application's information dictionary, as the build made it: the name under "CFBundleName",
// the version (the project's version) under "CFBundleShortVersionString" and the build number
// (the commit count of the checkout it was built from) under "CFBundleVersion".

#include <QString>
#include <QVariantMap>

class BundleInfo {
public:
    static constexpr const char* nameKey = "CFBundleName";
    static constexpr const char* versionKey = "CFBundleShortVersionString";
    static constexpr const char* buildNumberKey = "CFBundleVersion";

    // A key the build has no value for is left out.
    static QVariantMap mainInfoDictionary();
    static QString name();
    static QString version();
    // Empty when the program was built outside a checkout and no number was given.
    static QString buildNumber();
};
