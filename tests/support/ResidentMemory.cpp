/*
 * Multiplies the second field of statm, the resident page count, by the page size; an unreadable
 * file gives 0.
 */
#include "support/ResidentMemory.h"

#include <QFile>
#include <QList>
#include <unistd.h>

double ResidentMemory::mebibytes() {
    QFile file(QStringLiteral("/proc/self/statm"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = file.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(getpagesize()) / (1024.0 * 1024.0) : 0;
}
