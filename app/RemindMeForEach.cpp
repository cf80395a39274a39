/*
 * Joins two separately looked-up texts around the number, so their order stays fixed whatever the
 * translation.
 */
#include "app/RemindMeForEach.h"

#include "foundation/Localization.h"

QVariant RemindMeForEach::transformedValue(const QVariant& value) const {
    if (auto whole = wholeNumber(value))
        return Localization::text("Remind me for each") + " " + QString::number(*whole) + "% " +
               Localization::text("drop");
    return {};
}
