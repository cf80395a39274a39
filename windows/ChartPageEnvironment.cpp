/*
 * Reports a history section as a usage event only when the preference for sharing anonymous usage
 * data is on.
 */
#include "windows/ChartPageEnvironment.h"

#include "app/PreferencesManager.h"
#include "foundation/UsageReporter.h"

void ChartPageEnvironment::trackHistorySection(const QString& section) const {
    if (pref.isShareAnonymousUsageData())
        usage.trackEvent(QStringLiteral("Main Window"), {{QStringLiteral("History Section"), section}});
}
