/*
 * Takes energy samples one at a time. A timer action claims m_isRun, then a background job lists
 * the running applications, runs the tool, parses its text, joins the rows by pid and publishes
 * the result in one barrier write. Readers copy that state through sync on the same queue.
 * Success, failure and a stopped tool run each lead to finishSample, which gives the claim back;
 * only a successful pass then queues a notification on the main queue. The destructor waits for
 * m_active to drop, so a pass may use the members up to that point.
 */
#include "app/EnergyService.h"

#include "app/KorvalenError.h"
#include "foundation/Clock.h"
#include "foundation/NotificationCenter.h"
#include "foundation/QueueManager.h"
#include "foundation/SharedInstance.h"
#include "foundation/UsageReporter.h"
#include "platform/ApplicationService.h"
#include "platform/ProcessStatisticsTool.h"
#include "platform/Workspace.h"

#include <QHash>
#include <QStringDecoder>
#include <cmath>

namespace {

double toReal(const QString& text) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

// White-space split with empty pieces dropped; stops counting past 4, which is a failure anyway.
qsizetype splitColumns(QStringView line, QStringView (&pieces)[4]) {
    // "  412 3.1  0.8 " fills three pieces and returns 3; "a b c d e" fills four and returns 5; a
    // blank line returns 0. The pieces are views into the line and live no longer than its text.
    qsizetype count = 0;
    qsizetype i = 0;
    const qsizetype size = line.size();
    while (i < size && count < 4) {
        while (i < size && line[i].isSpace())
            ++i;
        const qsizetype start = i;
        while (i < size && !line[i].isSpace())
            ++i;
        if (i > start)
            pieces[count++] = line.mid(start, i - start);
    }
    while (i < size && line[i].isSpace())
        ++i;
    return i < size ? count + 1 : count;
}
} // namespace

EnergyService::EnergyService(Workspace& workspace, ProcessStatisticsTool& tool,
                             NotificationCenter& notifications, Clock& clock, QueueManager& queues,
                             UsageReporter& reporter)
    : m_workspace(workspace)
    , m_tool(tool)
    , m_notifications(notifications)
    , m_clock(clock)
    , m_queues(queues)
    , m_reporter(reporter)
    , m_queue(QString::fromLatin1(queueLabel), 2) {}

EnergyService::~EnergyService() {
    std::unique_lock lock(m_activeMutex);
    m_idle.wait(lock, [&] { return !m_active; });
}

namespace {
// constinit demands constant initialisation, so the holder is ready before any dynamic initialiser
// can ask for it.
constinit SharedInstance<EnergyService> installedEnergyService("EnergyService");
}

EnergyService& EnergyService::shared() {
    return installedEnergyService.required();
}

void EnergyService::setShared(EnergyService* instance) {
    installedEnergyService.installOrReset(instance);
}

void EnergyService::setAppName(std::optional<QString> name) {
    std::lock_guard lock(m_nameMutex);
    m_appName = std::move(name);
}

std::optional<QString> EnergyService::appName() const {
    // updateData copies the name once per pass, so a new name takes effect with the next pass and
    // not in the middle of one.
    std::lock_guard lock(m_nameMutex);
    return m_appName;
}

QList<EnergyService::ApplicationItem> EnergyService::runningApplications() const {
    QList<ApplicationItem> items;
    m_queue.sync([&] { items = m_runningApplicationsStore; });
    return items;
}

QList<EnergyService::ApplicationItem> EnergyService::applications(int limit) const {
    QList<ApplicationItem> items = runningApplications();
    // A limit of 5 cuts 12 items to 5 but leaves 3 items alone, since resizing upwards would
    // append default items. A limit of 0 gives an empty list.
    if (limit >= 0 && limit < items.size())
        items.resize(limit);
    return items;
}

void EnergyService::updateDataWithTimer(Timer& timer) {
    updateData(timer);
}

TimerAction EnergyService::timerAction() {
    // The action holds a plain pointer to this sampler, so the timer must not fire once the
    // sampler is gone.
    return [this](Timer& timer) { updateDataWithTimer(timer); };
}

void EnergyService::updateData(Timer& timer) {
    // The name and the user information are checked before m_isRun is claimed. An early return
    // after the claim would leave the flag set and block later passes.
    const std::optional<QString> ownName = appName();
    if (!ownName)
        return;
    const QVariant& info = timer.userInfo();
    if (info.typeId() != QMetaType::Bool)
        return;
    const bool statistics = info.toBool();
    // Setting the flag and reading its old value is one atomic step, so of two timers firing
    // together only one starts a pass. The other tick is dropped, not queued.
    if (m_isRun.exchange(true))
        return;
    {
        std::lock_guard lock(m_activeMutex);
        m_active = true;
    }
    m_queues.backgroundAsync([this, name = *ownName, statistics] { sample(name, statistics); });
}

void EnergyService::sample(const QString& ownName, bool statistics) {
    try {
        // Listed before the tool runs: an application that starts in between has a row but no
        // match here, and join leaves it out.
        const QList<RunningApplicationPtr> applications = m_workspace.runningApplications();
        const ProcessStatisticsTool::Output output = m_tool.run();
        if (!output.ok()) {
            // A stopped run is no error and goes unreported. Either way the previous sample stays
            // published.
            if (!output.stopped)
                m_reporter.trackError(QStringLiteral("12"), output.error);
            finishSample();
            return;
        }
        const QString text = decodeOutput(output.data);
        QList<ApplicationItem> items = join(parseOutput(text), applications, ownName);
        // Whole seconds, rounded down: 1000.9 becomes 1000.
        const qint64 now = qint64(std::floor(m_clock.nowSeconds()));
        // Decoding, parsing and joining are finished by now, so a failure in them leaves the old
        // sample intact. The list, text, applications and time change together for readers.
        m_queue.syncBarrier([&] {
            m_runningApplicationsStore = std::move(items);
            m_lastCmdString = text;
            m_lastRunningApplications = applications;
            m_timestamp = now;
        });
        const QString name =
            QString::fromLatin1(statistics ? statisticsDataDidUpdateNotification : didUpdateNotification);
        // The weak pointer is tested when the closure runs on the main queue. If the sampler has
        // been destroyed by then, the lock fails and this is not touched.
        DispatchWork notify = [this, alive = std::weak_ptr<int>(m_alive), name] {
            if (alive.lock())
                m_notifications.post(name, this);
        };
        // Idle before the notification goes out, as its observers expect; from then on this
        // sampler may be destroyed, so only the queue manager is touched.
        QueueManager& queues = m_queues;
        finishSample();
        queues.mainAsync(std::move(notify));
        // Falling through to the finishSample below would touch a sampler that may be gone, or
        // release the claim of a newer pass.
        return;
    } catch (const KorvalenError& error) {
        // KorvalenError is itself a std::exception, so its handler has to come first; otherwise
        // its errors would be reported under "12".
        m_reporter.trackError(QStringLiteral("11"), error.message());
    } catch (const std::exception& error) {
        m_reporter.trackError(QStringLiteral("12"), QString::fromLocal8Bit(error.what()));
    }
    finishSample();
}

void EnergyService::finishSample() {
    // Every path ends here, so a failed or stopped run never blocks later samples. The flag is
    // cleared last and under the lock: a sample that a timer starts from then on is its own, and
    // this one can no longer mark it finished while it runs.
    std::lock_guard lock(m_activeMutex);
    m_active = false;
    m_isRun = false;
    // Notified with the lock still held, so the waiting destructor cannot go on and destroy m_idle
    // during this call.
    m_idle.notify_all();
}

EnergyService::Snapshot EnergyService::snapshot() const {
    Snapshot snapshot;
    m_queue.sync([&] {
        snapshot.lastCmdString = m_lastCmdString;
        snapshot.lastRunningApplications = m_lastRunningApplications;
        snapshot.runningApplications = m_runningApplicationsStore;
    });
    // Read outside the queue, so the flag may already tell of a pass that began after the other
    // parts were copied.
    snapshot.isRun = m_isRun.load();
    return snapshot;
}

qint64 EnergyService::timestamp() const {
    qint64 value = 0;
    m_queue.sync([&] { value = m_timestamp; });
    return value;
}

bool EnergyService::isRun() const {
    return m_isRun.load();
}

QString EnergyService::lastCmdString() const {
    QString value;
    m_queue.sync([&] { value = m_lastCmdString; });
    return value;
}

QList<RunningApplicationPtr> EnergyService::lastRunningApplications() const {
    QList<RunningApplicationPtr> value;
    m_queue.sync([&] { value = m_lastRunningApplications; });
    return value;
}

std::optional<int> EnergyService::cpuUsageStore() const {
    std::optional<int> value;
    m_queue.sync([&] { value = m_cpuUsageStore; });
    return value;
}

QString EnergyService::decodeOutput(const QByteArray& data) {
    // The output arrives in one piece, so no state is kept: a sequence cut off at the end is an
    // error and not the start of a next chunk.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion happens when the decoder's result becomes a QString, so hasError means
    // something only after this line.
    QString text = decoder(data);
    if (decoder.hasError())
        throw KorvalenError::failDecodeData();
    return text;
}

QList<EnergyService::EnergyServiceItem> EnergyService::parseOutput(const QString& text) {
    static const QString processes = QStringLiteral("Processes:");
    static const QString power = QStringLiteral("POWER");
    // The tool prints two samples; the first measures nothing useful.
    const qsizetype block = text.lastIndexOf(processes);
    if (block < 0)
        throw KorvalenError::failParseOutputString(text);
    // The views point into text, which must stay alive until the rows have been copied out.
    // "Processes: 2\nPID CPU POWER\n412 3.1 0.8\n" ends up as the single row 412, 3.1, 0.8.
    const QStringView last = QStringView(text).mid(block + processes.size());
    const qsizetype header = last.lastIndexOf(power);
    if (header < 0)
        throw KorvalenError::failParseOutputString(text);

    QList<EnergyServiceItem> rows;
    // The empty remainder of the header line is skipped as an empty part. A line holding only
    // spaces is not empty and fails the column check.
    for (QStringView line : last.mid(header + power.size()).split(u'\n', Qt::SkipEmptyParts)) {
        QStringView pieces[4];
        // One malformed line rejects the whole sample, so a partly read list is not published.
        if (splitColumns(line, pieces) != 3)
            throw KorvalenError::failParseOutputString(text);
        rows.append({pieces[0].toString(), pieces[1].toString(), pieces[2].toString()});
    }
    return rows;
}

QList<EnergyService::ApplicationItem> EnergyService::join(const QList<EnergyServiceItem>& rows,
                                                          const QList<RunningApplicationPtr>& applications,
                                                          const QString& ownName) {
    // Keyed by the pid as plain decimal text, the form a row carries, so rows need no number
    // parsing. If two applications had the same pid, the later one would win.
    QHash<QString, RunningApplicationPtr> byPid;
    byPid.reserve(applications.size());
    for (const RunningApplicationPtr& application : applications) {
        if (application)
            byPid.insert(QString::number(application->processIdentifier()), application);
    }
    QList<ApplicationItem> items;
    for (const EnergyServiceItem& row : rows) {
        // An unknown pid yields a null pointer, which drops processes that are not among the
        // applications.
        const RunningApplicationPtr application = byPid.value(row.pid);
        if (!application || application->localizedName() == ownName)
            continue;
        // Power goes before cpu here, the reverse of the order in a row.
        items.append(
            {row.pid, application->localizedName(), toReal(row.power), toReal(row.cpu), application});
    }
    return items;
}
