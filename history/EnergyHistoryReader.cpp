/*
 * Maps each grouped row to a record by column position: name, average share, power sum, path, then
 * the date fields from column 4. A query passed in must select its columns in that order.
 */
#include "history/EnergyHistoryReader.h"

#include "foundation/UsageReporter.h"
#include "history/HistoryRowReader.h"

std::optional<std::vector<EnergyHistory>> EnergyHistoryReader::fetchEnergyHistory(SQLite::Database* db,
                                                                                  const HistoryQuery& query,
                                                                                  UsageReporter& usage) {
    return HistoryRowReader::fetch<EnergyHistory>(
        db, query,
        [](const SQLite::Statement& statement) -> std::optional<EnergyHistory> {
            // SQLite reads a NULL as 0 through getDouble, so without this test a missing figure
            // would pass for a real zero.
            if (statement.isColumnNull(1) || statement.isColumnNull(2))
                return std::nullopt;
            EnergyHistory record;
            record.processName = QString::fromStdString(statement.getColumn(0).getString());
            record.cpuPercent = statement.getColumn(1).getDouble();
            record.power = statement.getColumn(2).getDouble();
            // A NULL path leaves the optional empty, which keeps it distinct from an empty string.
            if (!statement.isColumnNull(3))
                record.path = QString::fromStdString(statement.getColumn(3).getString());
            HistoryRowReader::readDate(statement, 4, record);
            return record;
        },
        [&usage](const SQLite::Exception& e) {
            usage.trackError(QStringLiteral("9"), QString::fromUtf8(e.what()));
        });
}
