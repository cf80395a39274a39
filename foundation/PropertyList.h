#pragma once
// Property lists (XML or binary) read into and written from QVariant trees with libplist:
// dictionaries become QVariantMap, arrays QVariantList, integers qint64, reals double,
// booleans bool, strings QString, dates QDateTime and data QByteArray.
//
// Files are outside input: a reader refuses what is not a regular file, what is over its size
// limit and what nests deeper than maximumDepth, before any of it reaches the parser.

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <optional>

class PropertyList {
public:
    static constexpr int maximumDepth = 512;
    static constexpr qint64 maximumFileSize = 64 * 1024 * 1024;

    struct ReadResult {
        std::optional<QVariant> value;
        bool missing = false; // no file at the path; otherwise an empty value means unreadable
        QString error;
    };

    static std::optional<QVariant> fromData(const QByteArray& data, QString* error = nullptr);
    // Paths starting with ":" are the application's resources.
    static ReadResult read(const QString& path, qint64 limit = maximumFileSize);
    static std::optional<QVariant> readFile(const QString& path) { return read(path).value; }
    static QByteArray toXml(const QVariant& value);
    // Writes atomically (see AtomicFile); empty on success, else why it failed.
    static std::optional<QString> write(const QString& path, const QVariant& value);
    static bool writeFile(const QString& path, const QVariant& value) { return !write(path, value); }

    // How deeply arrays and dictionaries nest in serialised data, found without parsing it;
    // nullopt when the data is binary and malformed, or the nesting exceeds `limit`.
    static std::optional<int> nestingDepth(const QByteArray& data, int limit = maximumDepth);
};
