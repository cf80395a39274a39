/*
 * Resolves a key in steps, from installed translation to built-in table to the key itself, so a
 * lookup never fails.
 */
#include "foundation/Localization.h"

#include "foundation/PropertyList.h"

#include <QCoreApplication>
#include <QStringList>
#include <QVariantMap>

namespace {
const QVariantMap& englishTable() {
    static const QVariantMap table = [] {
        // Read once, on first use; a file that is missing or not a dictionary leaves an empty
        // table.
        const auto root = PropertyList::readFile(QStringLiteral(":/Localizable.plist"));
        return root && root->typeId() == QMetaType::QVariantMap ? root->toMap() : QVariantMap();
    }();
    return table;
}
} // namespace

QString Localization::text(const char* key) {
    const QString translated = QCoreApplication::translate("Korvalen", key);
    const QString source = QString::fromUtf8(key);
    // translate() hands the key back when it finds nothing, so an equal text counts as
    // untranslated.
    if (translated != source)
        return translated;
    const QVariant english = englishTable().value(source);
    return english.typeId() == QMetaType::QString ? english.toString() : source;
}

QString Localization::text(const QString& key) { return text(key.toUtf8().constData()); }

QString Localization::format(const char* key, const QStringList& args) {
    QString result = text(key);
    for (const QString& arg : args)
        result = result.arg(arg);
    return result;
}
