#include "history/EnergyHistoryReader.h"

#include "foundation/UsageReporter.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>
#include <memory>

std::optional<std::vector<EnergyHistory>> EnergyHistoryReader::fetchEnergyHistory(SQLite::Database* db,
                                                                                  const HistoryQuery& query,
                                                                                  UsageReporter& usage) {
    if (!db)
        return std::nullopt;
    std::unique_ptr<SQLite::Statement> statement;
    try {
        statement = std::make_unique<SQLite::Statement>(*db, query.sql.toStdString());
        query.bind(*statement);
    } catch (const SQLite::Exception& e) {
        usage.trackError(QStringLiteral("9"), QString::fromUtf8(e.what()));
        return std::vector<EnergyHistory>{};
    }
    std::vector<EnergyHistory> records;
    try {
        while (statement->executeStep()) {
            if (statement->isColumnNull(1) || statement->isColumnNull(2))
                break;
            EnergyHistory record;
            record.processName = QString::fromStdString(statement->getColumn(0).getString());
            record.cpuPercent = statement->getColumn(1).getDouble();
            record.power = statement->getColumn(2).getDouble();
            if (!statement->isColumnNull(3))
                record.path = QString::fromStdString(statement->getColumn(3).getString());
            record.dateTime = HistoryQuery::dateFromStored(statement->getColumn(4).getDouble());
            record.year = statement->getColumn(5).getInt64();
            record.month = statement->getColumn(6).getInt64();
            record.day = statement->getColumn(7).getInt64();
            record.hour = statement->getColumn(8).getInt64();
            record.minute = statement->getColumn(9).getInt64();
            records.push_back(std::move(record));
        }
    } catch (const SQLite::Exception&) {
        return std::nullopt;
    }
    return records;
}
