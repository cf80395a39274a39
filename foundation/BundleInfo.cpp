/*
 * Turns the macros set at build time into strings and gathers them, with the fixed name, into one
 * dictionary.
 */
#include "foundation/BundleInfo.h"

#include "KorvalenVersion.h"

QString BundleInfo::name() {
    return QStringLiteral("Korvalen");
}

QString BundleInfo::version() {
    // QStringLiteral accepts only a literal, so the macro must expand to a quoted string.
    return QStringLiteral(KORVALEN_VERSION);
}

QString BundleInfo::buildNumber() {
    return QStringLiteral(KORVALEN_BUILD_NUMBER);
}

QVariantMap BundleInfo::mainInfoDictionary() {
    QVariantMap info{{QString::fromLatin1(nameKey), name()}};
    if (!version().isEmpty())
        info.insert(QString::fromLatin1(versionKey), version());
    if (!buildNumber().isEmpty())
        info.insert(QString::fromLatin1(buildNumberKey), buildNumber());
    return info;
}
