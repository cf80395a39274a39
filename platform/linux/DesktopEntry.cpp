#include "platform/linux/DesktopEntry.h"

#include "foundation/BoundedFileReader.h"

#include <QDir>
#include <QDirIterator>
#include <QList>
#include <QSet>

namespace {
// The Exec key's quoting: arguments with reserved characters are wrapped in double quotes, in
// which \" \` \$ and \\ stand for the character.
QStringList splitExec(const QString& exec) {
    QStringList words;
    QString word;
    bool inWord = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (quoted) {
            if (c == u'\\' && i + 1 < exec.size()) {
                word += exec.at(++i);
            } else if (c == u'"') {
                quoted = false;
            } else {
                word += c;
            }
        } else if (c == u'"') {
            quoted = true;
            inWord = true;
        } else if (c == u' ' || c == u'\t') {
            if (inWord)
                words.append(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.append(word);
    return words;
}

QString unescape(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != u'\\' || i + 1 == value.size()) {
            out += c;
            continue;
        }
        const QChar n = value.at(++i);
        out += n == u's'   ? QChar(u' ')
               : n == u'n' ? QChar(u'\n')
               : n == u't' ? QChar(u'\t')
               : n == u'r' ? QChar(u'\r')
                           : n;
    }
    return out;
}
} // namespace

std::optional<DesktopEntry> DesktopEntry::parse(const QByteArray& contents, const QString& desktopId,
                                                const QString& locale) {
    const QString language = locale.section(u'_', 0, 0);
    QString name, nameLanguage, nameLocale, type, exec;
    DesktopEntry entry;
    entry.desktopId = desktopId;
    bool inMainGroup = false;
    for (const QByteArray& rawLine : contents.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            inMainGroup = line == u"[Desktop Entry]";
            continue;
        }
        if (!inMainGroup)
            continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = unescape(line.mid(eq + 1).trimmed());
        if (key == u"Name")
            name = value;
        else if (!locale.isEmpty() && key == QStringLiteral("Name[") + locale + u']')
            nameLocale = value;
        else if (!language.isEmpty() && key == QStringLiteral("Name[") + language + u']')
            nameLanguage = value;
        else if (key == u"Type")
            type = value;
        else if (key == u"Icon")
            entry.icon = value;
        else if (key == u"Exec")
            exec = value;
        else if (key == u"TryExec")
            entry.tryExec = value;
        else if (key == u"NoDisplay")
            entry.noDisplay = value == u"true";
        else if (key == u"Hidden")
            entry.hidden = value == u"true";
        else if (key == u"Terminal")
            entry.terminal = value == u"true";
    }
    if (type != u"Application" || name.isEmpty())
        return std::nullopt;
    entry.name = !nameLocale.isEmpty() ? nameLocale : !nameLanguage.isEmpty() ? nameLanguage : name;

    QStringList words = splitExec(exec);
    if (!words.isEmpty() && (words.first() == u"env" || words.first().endsWith(u"/env"))) {
        words.removeFirst();
        while (!words.isEmpty() && words.first().contains(u'=') && !words.first().startsWith(u'-'))
            words.removeFirst();
    }
    if (!words.isEmpty())
        entry.execProgram = words.first();
    return entry;
}

QList<DesktopEntry> DesktopEntry::readAll(const QStringList& dataDirs, const QString& locale) {
    QList<DesktopEntry> entries;
    QSet<QString> seenIds;
    for (const QString& dataDir : dataDirs) {
        const QString root = dataDir + QStringLiteral("/applications");
        QStringList files;
        QDirIterator it(root, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(it.next());
        files.sort();
        const QDir base(root);
        for (const QString& file : std::as_const(files)) {
            const QString id = base.relativeFilePath(file).replace(u'/', u'-');
            if (seenIds.contains(id))
                continue;
            seenIds.insert(id);
            // Entries are outside input: a FIFO named like one is read without waiting.
            const QByteArray contents =
                BoundedFileReader::read(file, 1 << 20, BoundedFileReader::Overflow::Cut).data;
            if (auto entry = parse(contents, id, locale))
                entries.append(std::move(*entry));
        }
    }
    return entries;
}
