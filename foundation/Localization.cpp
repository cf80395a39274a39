#include "foundation/Localization.h"

#include <QCoreApplication>
#include <QStringList>

QString Localization::text(const char* key) {
    return QCoreApplication::translate("Korvalen", key);
}

QString Localization::text(const QString& key) {
    return text(key.toUtf8().constData());
}

QString Localization::format(const char* key, const QStringList& args) {
    QString result = text(key);
    for (const QString& arg : args)
        result = result.arg(arg);
    return result;
}
