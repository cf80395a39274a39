/*
 * Gathers the last state of the battery and energy services, lays it out as one text and saves
 * that text. The path is capture(), which copies what it needs out of both services, then text(),
 * which works on that copy alone, then write(). Nested values go through describe(), which calls
 * itself one indentation level deeper for the entries of a dictionary or list. The class keeps no
 * state, so the caller carries the State and the text from step to step.
 */
#include "app/BatteryReport.h"

#include "app/BatteryService.h"
#include "app/EnergyService.h"

#include <QDateTime>
#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <QtEndian>

namespace {

QString indent(int level) {
    return QString(level * 4, u' ');
}

// Bare text is limited to ASCII letters, digits, underscore and dot: cycle_count stays as it is,
// while Built-in gets quotes. Empty text is quoted too, so that an empty value can still be seen
// after the equals sign.
QString quotedIfNeeded(const QString& text) {
    bool plain = !text.isEmpty();
    for (const QChar c : text) {
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'_' && c != u'.') {
            plain = false;
            break;
        }
    }
    if (plain)
        return text;
    QString escaped;
    escaped.reserve(text.size() + 2);
    for (const QChar c : text) {
        // The backslash goes in first and the character itself follows through the last branch
        // below. A newline or tab is replaced whole, which keeps the entry on one line.
        if (c == u'"' || c == u'\\')
            escaped += u'\\';
        if (c == u'\n')
            escaped += QStringLiteral("\\n");
        else if (c == u'\t')
            escaped += QStringLiteral("\\t");
        else
            escaped += c;
    }
    return u'"' + escaped + u'"';
}

// Elements that are already texts of their own form, printed as they are.
QString describeList(const QStringList& elements, int level) {
    // The opening bracket is not indented because the caller has already placed it. Elements must
    // have been described at level + 1, or the closing brackets of nested ones would not line up.
    // An empty list still gives both brackets, on two lines.
    QString text = QStringLiteral("(\n");
    for (qsizetype i = 0; i < elements.size(); ++i) {
        text += indent(level + 1) + elements.at(i);
        text += i + 1 < elements.size() ? QStringLiteral(",\n") : QStringLiteral("\n");
    }
    return text + indent(level) + u')';
}

} // namespace

BatteryReport::State BatteryReport::capture(const BatteryService* battery, const EnergyService* energy) {
    State state;
    if (battery) {
        const BatteryService::DebugSnapshot snapshot = battery->debugSnapshot();
        state.info = snapshot.info;
        state.raw = snapshot.raw;
    }
    if (energy) {
        EnergyService::Snapshot snapshot = energy->snapshot();
        state.output = std::move(snapshot.lastCmdString);
        state.runningApplications = std::move(snapshot.lastRunningApplications);
        state.isRun = snapshot.isRun;
        state.parsed = std::move(snapshot.runningApplications);
    }
    return state;
}

QString BatteryReport::text(const State& state) {
    auto dictionary = [](const std::optional<QVariantMap>& map) {
        // An absent dictionary prints as emptyText, whereas one that was read but has no entries
        // prints as a pair of braces.
        return map ? describe(QVariant(*map)) : QString::fromLatin1(emptyText);
    };
    QStringList applications;
    for (const RunningApplicationPtr& application : state.runningApplications) {
        if (application)
            applications.append(describe(*application));
    }
    QStringList parsed;
    for (const ApplicationItem& item : state.parsed)
        parsed.append(item.description());

    QString text;
    text += QStringLiteral("[info begin]\n") + dictionary(state.info) + QStringLiteral("\n[info end]");
    text += QStringLiteral("\n[raw begin]\n") + dictionary(state.raw) + QStringLiteral("\n[raw end]");
    text += QStringLiteral("\n[output begin]\n") + state.output + QStringLiteral("\n[output end]");
    text += QStringLiteral("\n[runningApplications begin]\n") + describeList(applications, 0) +
            QStringLiteral("\n[runningApplications end]");
    text += QStringLiteral("\n[isRun begin]\n") +
            (state.isRun ? QStringLiteral("true") : QStringLiteral("false")) +
            QStringLiteral("\n[isRun end]");
    text += QStringLiteral("\n[parsed begin]\n") + describeList(parsed, 0) + QStringLiteral("\n[parsed end]");
    return text;
}

QString BatteryReport::describe(const QVariant& value, int level) {
    switch (value.typeId()) {
    case QMetaType::QVariantMap: {
        // QVariantMap iterates in key order: the same dictionary always prints the same way.
        const QVariantMap map = value.toMap();
        QString text = QStringLiteral("{\n");
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            text += indent(level + 1) + quotedIfNeeded(it.key()) + QStringLiteral(" = ") +
                    describe(it.value(), level + 1) + QStringLiteral(";\n");
        return text + indent(level) + u'}';
    }
    case QMetaType::QVariantHash: {
        const QVariantHash hash = value.toHash();
        QVariantMap sorted;
        for (auto it = hash.cbegin(); it != hash.cend(); ++it)
            sorted.insert(it.key(), it.value());
        // The level stays the same because this is the same dictionary, now in key order, and not
        // a nested one.
        return describe(QVariant(sorted), level);
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        QStringList elements;
        for (const QVariant& element : value.toList())
            elements.append(describe(element, level + 1));
        return describeList(elements, level);
    }
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return QString::number(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
        return QString::number(value.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QDateTime:
        // UTC makes the text independent of the machine's time zone. The hyphens and colons of an
        // ISO date put it in quotes.
        return quotedIfNeeded(value.toDateTime().toUTC().toString(Qt::ISODate));
    case QMetaType::QByteArray:
        return u'<' + QString::fromLatin1(value.toByteArray().toHex()) + u'>';
    case QMetaType::UnknownType:
        return QStringLiteral("(null)");
    default:
        return quotedIfNeeded(value.toString());
    }
}

QString BatteryReport::describe(const RunningApplication& application) {
    return QStringLiteral("processIdentifier: ") + QString::number(application.processIdentifier()) +
           QStringLiteral(", localizedName: ") + application.localizedName() +
           QStringLiteral(", bundleIdentifier: ") + application.bundleIdentifier() +
           QStringLiteral(", executableArchitecture: ") +
           QString::number(executableArchitecture(application.bundleURL()));
}

int BatteryReport::executableArchitecture(const QUrl& url) {
    if (!url.isLocalFile())
        return 0;
    QFile file(url.toLocalFile());
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray header = file.read(20);
    // The literal is in two pieces because E is a hexadecimal digit and would otherwise be taken
    // into the \x7f escape. Fewer than 20 bytes cannot hold the two-byte machine number at offset
    // 18.
    if (header.size() < 20 || !header.startsWith("\x7f"
                                                 "ELF"))
        return 0;
    // e_machine follows the 16-byte identification and e_type, in the file's own byte order.
    const auto* machine = reinterpret_cast<const uchar*>(header.constData() + 18);
    // Byte 5 tells the byte order, 2 meaning most significant byte first. Bytes 3E 00 in a
    // little-endian file give 0x003E, that is 62; read the other way they would give 15872.
    return header.at(5) == 2 ? qFromBigEndian<quint16>(machine) : qFromLittleEndian<quint16>(machine);
}

std::optional<QString> BatteryReport::write(const QString& path, const QString& text) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    const QByteArray bytes = text.toUtf8();
    // A short write counts as a failure. The reason is taken before cancelWriting() so that it is
    // the one from the write.
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}
