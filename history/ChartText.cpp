/*
 * Treats a lookup that returns the key itself as a missing translation.
 */
#include "history/ChartText.h"

#include "foundation/Localization.h"

QString ChartText::localized(const char* key, const char* english) {
    const QString text = Localization::text(key);
    return text == QLatin1String(key) ? QString::fromUtf8(english) : text;
}
