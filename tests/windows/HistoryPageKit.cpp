/*
 * Gives the history page tests a database in its own directory, a clock set to a known moment, and
 * the providers and pages that read from it. The constructor opens the database and hands each
 * provider the same way to reach the connection. Tests then add single rows or a whole year, build
 * pages that share these providers, and call drain() before checking what a load has drawn. The
 * database is opened and written on the database queue. Pages work with the kit's own objects, so
 * the kit has to outlive them.
 */
#include "HistoryPageKit.h"

#include "history/CapacityDataProvider.h"
#include "history/HealthDataProvider.h"
#include "history/HistoryQuery.h"
#include "history/PowerDataProvider.h"
#include "history/UsageDataProvider.h"
#include "windows/CapacityHistoryVC.h"
#include "windows/DisabledScreenVC.h"
#include "windows/HealthHistoryChartVC.h"
#include "windows/PowerHistoryChartVC.h"
#include "windows/UsageHistoryChartVC.h"

#include <QCoreApplication>
#include <SQLiteCpp/SQLiteCpp.h>
#include <cmath>

namespace {

// Fills five parameters in a row, year to minute, starting at the given one. Both insert texts
// list these columns in that order right after dateTime, so the status insert starts at 6 and the
// power insert at 3. The parts are taken in the kit's zone, as the pages' periods are.
void bindCalendar(SQLite::Statement& insert, int first, const QDateTime& at) {
    const auto c = HistoryManager::calendarComponents(at, HistoryPageKit::zone());
    insert.bind(first, static_cast<int64_t>(c->year));
    insert.bind(first + 1, static_cast<int64_t>(c->month));
    insert.bind(first + 2, static_cast<int64_t>(c->day));
    insert.bind(first + 3, static_cast<int64_t>(c->hour));
    insert.bind(first + 4, static_cast<int64_t>(c->minute));
}

// The order of the columns fixes the parameter numbers used in insertStatus, which count from 1.
// Moving a column means changing the numbers there too.
const char* statusInsert =
    "INSERT INTO BatteryStatus (batteryLevelPercent, capacity, maxCapacity, chargeCycles, "
    "dateTime, year, month, day, hour, minute, stateOptions) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
const char* powerInsert = "INSERT INTO PowerHistory (secondCount, dateTime, year, month, day, hour, minute, "
                          "stateOptions) VALUES (?, ?, ?, ?, ?, ?, ?, ?)";

void insertStatus(SQLite::Statement& insert, const QDateTime& at, double level, double maxCapacity,
                  qint64 cycles) {
    insert.bind(1, level);
    // The charge is the level's share of the full capacity: 80 percent of 5000 is stored as 4000.
    insert.bind(2, static_cast<int64_t>(std::lround(maxCapacity * level / 100.0)));
    insert.bind(3, static_cast<int64_t>(std::lround(maxCapacity)));
    insert.bind(4, static_cast<int64_t>(cycles));
    insert.bind(5, HistoryQuery::storedDate(at));
    bindCalendar(insert, 6, at);
    insert.bind(11, static_cast<int64_t>(0));
    insert.exec();
    // SQLite refuses new values for a statement that has run and not been reset, and seedYear uses
    // the same one for each row.
    insert.reset();
}

void insertPower(SQLite::Statement& insert, const QDateTime& at, qint64 seconds, qint64 state) {
    insert.bind(1, static_cast<int64_t>(seconds));
    insert.bind(2, HistoryQuery::storedDate(at));
    bindCalendar(insert, 3, at);
    insert.bind(8, static_cast<int64_t>(state));
    insert.exec();
    insert.reset();
}

// Charge level and power state of a working day and of a weekend day, hour by hour.
struct HourPlan {
    qint64 state; // 0 battery, 3 charged on mains, 6 charging, 8 asleep on battery
    double from;  // level at the hour's start
    double to;    // level at its end
};

// Takes an hour from 0 to 23; the table has no entry beyond that. Each hour starts at the level
// where the one before ended, and the last ends at the 100 where the first begins, so working days
// join without a jump.
HourPlan workday(int hour) {
    static const HourPlan plan[24] = {
        {3, 100, 100}, {3, 100, 100}, {3, 100, 100}, {3, 100, 100}, {3, 100, 100}, {3, 100, 100},
        {3, 100, 100}, {8, 100, 99},  {0, 99, 90},   {0, 90, 80},   {0, 80, 71},   {0, 71, 62},
        {6, 62, 78},   {0, 78, 69},   {0, 69, 58},   {0, 58, 47},   {0, 47, 37},   {6, 37, 66},
        {6, 66, 88},   {0, 88, 81},   {0, 81, 74},   {8, 74, 73},   {6, 73, 97},   {3, 97, 100}};
    return plan[hour];
}

// Follows the same rule as the working day, with the last hour ending at the 90 where the first
// begins. A step remains between the two plans: Friday ends at 100 and Saturday starts at 90.
HourPlan weekend(int hour) {
    static const HourPlan plan[24] = {{8, 90, 89}, {8, 89, 89}, {8, 89, 88}, {8, 88, 88},  {8, 88, 87},
                                      {8, 87, 87}, {8, 87, 86}, {8, 86, 86}, {8, 86, 85},  {0, 85, 79},
                                      {0, 79, 72}, {0, 72, 66}, {8, 66, 65}, {8, 65, 65},  {0, 65, 57},
                                      {0, 57, 50}, {6, 50, 74}, {6, 74, 95}, {3, 95, 100}, {0, 100, 94},
                                      {0, 94, 88}, {8, 88, 88}, {8, 88, 87}, {8, 87, 90}};
    return plan[hour];
}

} // namespace

// The clock starts at half past two on a Saturday afternoon, so the current day is only partly
// filled. The members built later are given the earlier ones, so the declaration order matters.
HistoryPageKit::HistoryPageKit()
    : clock(QDateTime(QDate(2026, 12, 26), QTime(14, 30), QTimeZone("America/New_York")),
            QTimeZone("America/New_York"))
    , queues(&clock)
    , prefs(defaults, center)
    , history(queues, clock, defaults, center, usage, prefs, nullptr, dir.path()) {
    usage.setAllowed([] { return true; });
    queues.databaseSync([&] { history.openDatabase(dir.path()); });
    defaults.set(HistoryManager::startHistoryDate, 0.0);
    // Providers get a function to call, not a pointer, so they ask for the connection when they
    // need it.
    const DataProvider::Connection connection = [this] { return history.connection(); };
    power = std::make_shared<const PowerDataProvider>(clock, defaults, queues, usage, connection);
    level = std::make_shared<const UsageDataProvider>(clock, defaults, queues, usage, connection);
    cycles = std::make_shared<const HealthDataProvider>(clock, defaults, queues, usage, connection);
    // The design capacity is read at each call, so a test can change it after the kit is built.
    capacity = std::make_shared<const CapacityDataProvider>(clock, defaults, queues, usage, connection,
                                                            [this] { return designCapacity; });
    setSetting("isEnableHistoryLogging", true);
    setSetting("is24HourTime", false);
    setSetting("firstDayOfWeekIndex", 1);
    setSetting("isShareAnonymousUsageData", true);
}

HistoryPageKit::~HistoryPageKit() {
    // Work still queued and its callbacks may use the members, so it has to finish while they
    // exist.
    drain();
}

ChartPageEnvironment HistoryPageKit::environment() {
    return {queues, prefs, usage, clock};
}

HistoryVC::ChartsStoryboard HistoryPageKit::charts(const QString& failing) {
    // The lambda keeps a pointer to the kit but its own copy of the identifier. The page named by
    // that identifier is refused before anything else is looked at, which lets a test see what
    // happens when one page cannot be made.
    return [this, failing](const QString& id) -> QWidget* {
        if (id == failing)
            return nullptr;
        if (id == QLatin1String("PowerHistoryChartVC"))
            return new PowerHistoryChartVC(environment(), power);
        if (id == QLatin1String("UsageHistoryChartVC"))
            return new UsageHistoryChartVC(environment(), level);
        if (id == QLatin1String("CapacityHistoryVC"))
            return new CapacityHistoryVC(environment(), capacity);
        if (id == QLatin1String("HealthHistoryChartVC"))
            return new HealthHistoryChartVC(environment(), cycles);
        if (id == QLatin1String("DisabledScreenVC"))
            return new DisabledScreenVC(QStringLiteral("History logging is turned off."),
                                        [this] { ++preferencesOpened; });
        return nullptr;
    };
}

std::unique_ptr<HistoryVC> HistoryPageKit::makePage(const QString& failing) {
    return std::make_unique<HistoryVC>(prefs, center, usage, clock, charts(failing));
}

void HistoryPageKit::addStatus(const QDateTime& at, double level, double maxCapacity, qint64 cycleCount) {
    // The statement is prepared and run on the database queue, and the call waits for it, so a
    // load started afterwards finds the row.
    queues.databaseSync([&] {
        SQLite::Statement insert(*history.connection(), statusInsert);
        insertStatus(insert, at, level, maxCapacity, cycleCount);
    });
}

void HistoryPageKit::addPower(const QDateTime& at, qint64 seconds, qint64 state) {
    queues.databaseSync([&] {
        SQLite::Statement insert(*history.connection(), powerInsert);
        insertPower(insert, at, seconds, state);
    });
}

// Writes from 1 January up to the clock's present moment. The step must be above zero, or the
// minute loop would not end; 60 gives one status row an hour, 15 gives four.
void HistoryPageKit::seedYear(int stepMinutes) {
    const QDate first(2026, 1, 1);
    const QDateTime now = clock.now();
    setHistoryStart(at(2026, 1, 1));
    queues.databaseSync([&] {
        SQLite::Database& db = *history.connection();
        // One transaction saves a commit for each of the thousands of rows, and an exception
        // before commit() rolls the whole year back.
        SQLite::Transaction transaction(db);
        SQLite::Statement status(db, statusInsert);
        SQLite::Statement powerRow(db, powerInsert);
        for (QDate day = first; QDateTime(day, QTime(0, 0), zone()) < now; day = day.addDays(1)) {
            // Days are counted from 0. On 26 December the index is 359, so the capacity is about
            // 5230 - 305 = 4925, give or take 14, and the cycle count is 212 + 308 = 520.
            const qint64 index = first.daysTo(day);
            const bool rest = day.dayOfWeek() >= 6;
            // A slow fade with a little day-to-day scatter, and about one cycle a day.
            const double maxCapacity = 5230.0 - index * 0.85 + 14.0 * std::sin(index * 1.7);
            const qint64 cycleCount = 212 + static_cast<qint64>(index * 0.86);
            for (int hour = 0; hour < 24; ++hour) {
                const QDateTime start(day, QTime(hour, 0), zone());
                if (start >= now)
                    break;
                const HourPlan plan = rest ? weekend(hour) : workday(hour);
                // Some evenings the laptop stays shut.
                const bool shut = (index % 9 == 4) && hour >= 19;
                // This changes only the power row. The levels still follow the day's plan on such
                // an evening.
                const qint64 state = shut ? 8 : plan.state;
                // The running hour counts only as far as now: at 14:30 the row for 14:00 gets 1800
                // seconds, not 3600.
                insertPower(powerRow, start, std::min<qint64>(3600, start.secsTo(now)), state);
                for (int minute = 0; minute < 60; minute += stepMinutes) {
                    const QDateTime moment = start.addSecs(minute * 60);
                    if (moment >= now)
                        break;
                    const double t = minute / 60.0;
                    const double wobble = 2.0 * std::sin(index * 0.9 + hour);
                    // The level moves evenly through the hour: from 99 to 90 it is 94.5 at the
                    // half hour. Hours on battery also get up to 2 points either way, which could
                    // pass 100 after a full charge, so the result is held between 1 and 100.
                    const double levelNow = std::clamp(
                        plan.from + (plan.to - plan.from) * t + (plan.state == 0 ? wobble : 0), 1.0, 100.0);
                    insertStatus(status, moment, levelNow, maxCapacity, cycleCount);
                }
            }
        }
        transaction.commit();
    });
}

void HistoryPageKit::setHistoryStart(const QDateTime& start) {
    // The start is stored in the same form as the rows' dateTime, so the two can be compared.
    defaults.set(HistoryManager::startHistoryDate, HistoryQuery::storedDate(start));
}

void HistoryPageKit::drain() {
    // The empty job waits for the database work queued so far, and the events then deliver its
    // callbacks. A callback may queue more work, so the pair runs three times.
    for (int i = 0; i < 3; ++i) {
        queues.databaseSync([] {});
        QCoreApplication::processEvents();
    }
}

void HistoryPageKit::setSetting(const char* key, const QVariant& value) {
    prefs.setValue(QString::fromLatin1(key), value);
}
