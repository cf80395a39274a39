#pragma once
// Runs a usage-window query (UsageQueries) and reads its rows as EnergyHistory records: the
// processor share is the group's average and the power the group's sum. Database queue only.

#include "history/EnergyHistory.h"
#include "history/HistoryQuery.h"

#include <optional>
#include <vector>

namespace SQLite {
class Database;
}

class UsageReporter;

struct EnergyHistoryReader {
    // Nothing without a connection or when a row cannot be read; an empty list, reported as
    // error "9", when the statement cannot be prepared. Reading stops at the first row whose
    // average or sum is null.
    static std::optional<std::vector<EnergyHistory>>
    fetchEnergyHistory(SQLite::Database* db, const HistoryQuery& query, UsageReporter& usage);
};
