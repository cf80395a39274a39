/*
 * Picks a free name by probing a UTC-stamped candidate and then numbered ones; nothing is renamed
 * or created here.
 */
#include "foundation/UnreadableFile.h"

#include <QFileInfo>

QString UnreadableFile::asidePath(const QString& file, const QDateTime& now, const Taken& taken) {
    const auto inUse = [&taken](const QString& candidate) {
        if (taken)
            return taken(candidate);
        // exists() follows links and is false for a dangling one, hence the second test.
        return QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink();
    };
    const QString stamp = now.toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = file + QStringLiteral(".unreadable-") + stamp;
    for (int n = 2; inUse(aside); ++n)
        aside = file + QStringLiteral(".unreadable-") + stamp + QLatin1Char('-') + QString::number(n);
    return aside;
}
