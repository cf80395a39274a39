#pragma once
// The battery report the user saves and sends to the maker: the battery reader's last
// power-source information and raw battery properties, and the energy sampler's last raw output,
// running applications, running flag and parsed items, in fixed blocks. Dictionaries are printed
// with their keys sorted, so the same state always gives the same text.

#include "app/ApplicationItem.h"
#include "platform/RunningApplication.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

class BatteryService;
class EnergyService;

class BatteryReport {
public:
    static constexpr const char* fileName = "BatteryReport.txt";
    static constexpr const char* emptyText = "<Empty>";

    struct State {
        std::optional<QVariantMap> info;
        std::optional<QVariantMap> raw;
        QString output;
        QList<RunningApplicationPtr> runningApplications;
        bool isRun = false;
        QList<ApplicationItem> parsed;
    };

    // One snapshot of each reader; a missing reader leaves its parts empty.
    static State capture(const BatteryService* battery, const EnergyService* energy);
    static QString text(const State& state);

    // The fixed text form of a value: dictionaries "{ key = value; }" with sorted keys, lists
    // "( a, b )", one entry a line, nested ones indented by four spaces per level.
    static QString describe(const QVariant& value, int level = 0);
    // "processIdentifier: …, localizedName: …, bundleIdentifier: …, executableArchitecture: …".
    static QString describe(const RunningApplication& application);
    // The machine number of the ELF executable at `url` (62 for x86-64); 0 when unknown.
    static int executableArchitecture(const QUrl& url);

    // Writes the text as UTF-8, replacing the file only once it is complete. The reason of a
    // failure, or nothing.
    static std::optional<QString> write(const QString& path, const QString& text);
};
