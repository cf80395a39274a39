#pragma once
// Runs a history query and reads its rows, with the failure handling that every history reader
// shares: nothing without a connection or when a row cannot be read, an empty list when the
// statement cannot be prepared. Database queue only.

#include "history/HistoryQuery.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>
#include <memory>
#include <optional>
#include <vector>

struct HistoryRowReader {
    // `readRow(statement)` gives the row under the cursor, or nothing to stop reading there;
    // `prepareFailed(exception)` hears why the statement could not be prepared.
    template <typename Row, typename ReadRow, typename PrepareFailed>
    static std::optional<std::vector<Row>> fetch(SQLite::Database* db, const HistoryQuery& query,
                                                 ReadRow readRow, PrepareFailed prepareFailed) {
        if (!db)
            return std::nullopt;
        std::unique_ptr<SQLite::Statement> statement;
        try {
            statement = std::make_unique<SQLite::Statement>(*db, query.sql.toStdString());
            query.bind(*statement);
        } catch (const SQLite::Exception& e) {
            prepareFailed(e);
            return std::vector<Row>{};
        }
        std::vector<Row> rows;
        try {
            while (statement->executeStep()) {
                std::optional<Row> row = readRow(*statement);
                if (!row)
                    break;
                rows.push_back(std::move(*row));
            }
        } catch (const SQLite::Exception&) {
            return std::nullopt;
        }
        return rows;
    }

    // The stored date and its calendar fields, in the order every history table keeps them
    // (dateTime, year, month, day, hour, minute), from column `first` on.
    template <typename Row>
    static void readDate(const SQLite::Statement& statement, int first, Row& row) {
        row.dateTime = HistoryQuery::dateFromStored(statement.getColumn(first).getDouble());
        row.year = statement.getColumn(first + 1).getInt64();
        row.month = statement.getColumn(first + 2).getInt64();
        row.day = statement.getColumn(first + 3).getInt64();
        row.hour = statement.getColumn(first + 4).getInt64();
        row.minute = statement.getColumn(first + 5).getInt64();
    }
};
