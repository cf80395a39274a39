#pragma once
// Property lists (XML or binary) read into and written from QVariant trees with libplist:
// dictionaries become QVariantMap, arrays QVariantList, integers qint64, reals double,
// booleans bool, strings QString, dates QDateTime and data QByteArray.

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <optional>

class PropertyList {
public:
    static std::optional<QVariant> fromData(const QByteArray& data);
    static std::optional<QVariant> readFile(const QString& path);
    static QByteArray toXml(const QVariant& value);
    // Writes atomically (temporary file, flush to disk, rename); false on failure.
    static bool writeFile(const QString& path, const QVariant& value);
};
