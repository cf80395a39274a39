/*
 * Finds the application id for a MIME type by reading small key and value files in order of
 * precedence. defaultApplication builds the list of candidate paths, and firstListed scans one
 * file at a time until one gives an id. The mimeinfo.cache files are consulted after all the
 * mimeapps.list files have given nothing.
 */
#include "platform/linux/MimeAppsList.h"

#include "foundation/BoundedFileReader.h"

#include <QBuffer>

namespace {
// The first id listed for `mimeType` in the file's `group`; empty when none.
QString firstListed(const QString& path, const QString& group, const QString& mimeType) {
    // Read whole without waiting: a FIFO in the folder must not stop a workspace scan.
    QByteArray contents = BoundedFileReader::read(path, 1 << 20, BoundedFileReader::Overflow::Cut).data;
    QBuffer file(&contents);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QByteArray wantedGroup = '[' + group.toUtf8() + ']';
    const QByteArray wantedKey = mimeType.toUtf8();
    bool inGroup = false;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine(1 << 16).trimmed();
        if (line.startsWith('[')) {
            // Any other group header switches matching off again, so the same key in another group
            // is ignored.
            inGroup = line == wantedGroup;
            continue;
        }
        if (!inGroup || line.startsWith('#'))
            continue;
        const qsizetype eq = line.indexOf('=');
        // Zero or less covers both a line without "=" and one with nothing before it.
        if (eq <= 0 || line.left(eq).trimmed() != wantedKey)
            continue;
        // Empty entries are skipped: "text/html=;a.desktop;b.desktop" gives "a.desktop".
        for (const QByteArray& id : line.mid(eq + 1).split(';')) {
            const QByteArray trimmed = id.trimmed();
            if (!trimmed.isEmpty())
                return QString::fromUtf8(trimmed);
        }
        // The first line with the key decides for this file, even when it lists nothing. The
        // caller then goes on to the next file.
        return {};
    }
    return {};
}
} // namespace

QString MimeAppsList::defaultApplication(const QString& mimeType, const QStringList& configDirs,
                                         const QStringList& dataDirs, const QStringList& desktops) {
    QStringList lists;
    auto addFolder = [&](const QString& dir) {
        // In each folder the desktop's own file outranks the general one: for "gnome" in /etc/xdg,
        // gnome-mimeapps.list comes before mimeapps.list.
        for (const QString& desktop : desktops)
            lists.append(dir + u'/' + desktop + QStringLiteral("-mimeapps.list"));
        lists.append(dir + QStringLiteral("/mimeapps.list"));
    };
    for (const QString& dir : configDirs)
        addFolder(dir);
    for (const QString& dir : dataDirs)
        addFolder(dir + QStringLiteral("/applications"));
    for (const QString& list : std::as_const(lists)) {
        const QString id = firstListed(list, QStringLiteral("Default Applications"), mimeType);
        if (!id.isEmpty())
            return id;
    }
    for (const QString& dir : dataDirs) {
        const QString id = firstListed(dir + QStringLiteral("/applications/mimeinfo.cache"),
                                       QStringLiteral("MIME Cache"), mimeType);
        if (!id.isEmpty())
            return id;
    }
    return {};
}

QStringList MimeAppsList::currentDesktops() {
    QStringList desktops;
    // "ubuntu:GNOME" gives "ubuntu" and "gnome", in that order, which is the order the files are
    // tried in.
    for (const QString& name : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts))
        desktops.append(name.toLower());
    return desktops;
}
