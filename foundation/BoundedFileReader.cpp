#include "foundation/BoundedFileReader.h"

#include <QDeadlineTimer>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

BoundedFileReader::Result refused(BoundedFileReader::Status status, const char* path, const QString& why) {
    return {status, {}, QStringLiteral("%1: %2").arg(QFile::decodeName(path), why)};
}

QString reason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

BoundedFileReader::Result BoundedFileReader::read(const QString& path, qint64 limit, Overflow overflow) {
    return read(QFile::encodeName(path).constData(), limit, overflow);
}

BoundedFileReader::Result BoundedFileReader::read(const char* path, qint64 limit, Overflow overflow) {
    return readFile(path, limit, overflow, -1);
}

BoundedFileReader::Result BoundedFileReader::readWaiting(const QString& path, qint64 limit, int waitMs,
                                                         Overflow overflow) {
    return readFile(QFile::encodeName(path).constData(), limit, overflow, std::max(0, waitMs));
}

BoundedFileReader::Result BoundedFileReader::readFile(const char* path, qint64 limit, Overflow overflow,
                                                      int fifoWaitMs) {
    // Non-blocking so that opening a FIFO without a writer returns at once; O_NOCTTY so that a
    // terminal put in the way does not become ours.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        return refused(error == ENOENT || error == ENOTDIR ? Status::Missing : Status::Failed, path,
                       reason(error));
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        return refused(Status::Failed, path, reason(error));
    }
    if (S_ISFIFO(info.st_mode) && fifoWaitMs >= 0) {
        Result result = readFifo(fd, limit, overflow == Overflow::Cut, fifoWaitMs);
        ::close(fd);
        if (!result.ok())
            result.message = QFile::decodeName(path) + QStringLiteral(": ") + result.message;
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return refused(Status::NotRegularFile, path, QStringLiteral("not a regular file"));
    }
    const bool cut = overflow == Overflow::Cut;
    if (info.st_size > limit && !cut) {
        ::close(fd);
        return refused(Status::TooLarge, path,
                       QStringLiteral("%1 bytes, over the limit of %2").arg(info.st_size).arg(limit));
    }

    Result result{Status::Ok, {}, {}};
    // One byte past the limit tells a kernel file that is too long from one that fits.
    result.data.resize(qsizetype(std::min<qint64>(limit + 1, std::max<qint64>(info.st_size + 1, 4096))));
    qsizetype length = 0;
    for (;;) {
        if (length == result.data.size()) {
            if (length > limit)
                break;
            result.data.resize(qsizetype(std::min<qint64>(limit + 1, qint64(length) * 2)));
        }
        const ssize_t n = ::read(fd, result.data.data() + length, size_t(result.data.size() - length));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            return refused(error == EAGAIN ? Status::NotRegularFile : Status::Failed, path, reason(error));
        }
        if (n == 0)
            break;
        length += n;
    }
    ::close(fd);
    if (length > limit && !cut)
        return refused(Status::TooLarge, path,
                       QStringLiteral("longer than the limit of %1 bytes").arg(limit));
    result.data.truncate(std::min<qsizetype>(length, qsizetype(limit)));
    return result;
}

BoundedFileReader::Result BoundedFileReader::readFifo(int fd, qint64 limit, bool cut, int waitMs) {
    Result result{Status::Ok, {}, {}};
    QDeadlineTimer deadline(waitMs);
    char buffer[4096];
    for (;;) {
        pollfd watch{fd, POLLIN, 0};
        const int ready = ::poll(&watch, 1, int(std::max<qint64>(0, deadline.remainingTime())));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break; // the wait is over: what came so far is the reading
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            break;
        result.data.append(buffer, n);
        if (result.data.size() > limit) {
            if (!cut)
                return {Status::TooLarge, {}, QStringLiteral("longer than the limit of %1 bytes").arg(limit)};
            result.data.truncate(qsizetype(limit));
            break;
        }
    }
    return result;
}
