/*
 * Reads files into memory under a byte limit and reports the outcome as a status. Calls by path go
 * through result(), which words the failure, to readFile(), which opens without blocking, checks
 * the type and hands the descriptor to readOpen() or, when a wait is allowed, to readFifo().
 * Folder keeps a directory open to list it and read its entries by name; it reads first and checks
 * the type only when nothing came. Descriptors opened for a single read are closed before
 * returning, while a Folder's own lasts as long as the object.
 */
#include "foundation/BoundedFileReader.h"

#include <QDeadlineTimer>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

QString reason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

BoundedFileReader::Result BoundedFileReader::read(const QString& path, qint64 limit, Overflow overflow) {
    return read(QFile::encodeName(path).constData(), limit, overflow);
}

BoundedFileReader::Result BoundedFileReader::read(const char* path, qint64 limit, Overflow overflow) {
    // A wait of -1 means that FIFOs are not accepted: one is refused like any other thing that is
    // not a regular file.
    return result(path, limit, overflow, -1);
}

BoundedFileReader::Result BoundedFileReader::readWaiting(const QString& path, qint64 limit, int waitMs,
                                                         Overflow overflow) {
    // A negative wait would turn FIFOs off, so it is raised to 0, which still takes whatever is in
    // the FIFO already.
    return result(QFile::encodeName(path).constData(), limit, overflow, std::max(0, waitMs));
}

BoundedFileReader::Result BoundedFileReader::result(const char* path, qint64 limit, Overflow overflow,
                                                    int fifoWaitMs) {
    Result result;
    Failure failure;
    result.status = readFile(AT_FDCWD, path, result.data, limit, overflow, fifoWaitMs, false, failure);
    if (result.ok())
        return result;
    QString why;
    switch (failure.kind) {
    case Failure::Kind::None:
    case Failure::Kind::Error:
        why = reason(failure.error);
        break;
    case Failure::Kind::NotRegularFile:
        why = QStringLiteral("not a regular file");
        break;
    case Failure::Kind::SizeOverLimit:
        why = QStringLiteral("%1 bytes, over the limit of %2").arg(failure.size).arg(limit);
        break;
    case Failure::Kind::LongerThanLimit:
        why = QStringLiteral("longer than the limit of %1 bytes").arg(limit);
        break;
    }
    result.data = QByteArray();
    result.message = QFile::decodeName(path) + QStringLiteral(": ") + why;
    return result;
}

// The path is resolved against folder, which is AT_FDCWD or a Folder's descriptor. On any status
// but Ok, data is left empty.
BoundedFileReader::Status BoundedFileReader::readFile(int folder, const char* path, QByteArray& data,
                                                      qint64 limit, Overflow overflow, int fifoWaitMs,
                                                      bool shortReadEnds, Failure& failure) {
    data.resize(0);
    const auto refused = [&](Status status, Failure::Kind kind, int error = 0) {
        failure.kind = kind;
        failure.error = error;
        data.resize(0);
        return status;
    };
    // Non-blocking so that opening a FIFO without a writer returns at once; O_NOCTTY so that a
    // terminal put in the way does not become ours.
    const int fd = ::openat(folder, path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // ENOENT and ENOTDIR both mean that nothing exists at this path, which callers can tell
        // apart from a file that exists but cannot be opened.
        const int error = errno;
        return refused(error == ENOENT || error == ENOTDIR ? Status::Missing : Status::Failed,
                       Failure::Kind::Error, error);
    }
    // Asking the descriptor and not the path ties the check to the file that is read, even if the
    // path is replaced meanwhile.
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        return refused(Status::Failed, Failure::Kind::Error, error);
    }
    const bool cut = overflow == Overflow::Cut;
    if (S_ISFIFO(info.st_mode) && fifoWaitMs >= 0) {
        const Status status = readFifo(fd, data, limit, cut, fifoWaitMs, failure);
        ::close(fd);
        if (status != Status::Ok)
            data.resize(0);
        return status;
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return refused(Status::NotRegularFile, Failure::Kind::NotRegularFile);
    }
    // A size known to be over the limit is refused before a byte is read. Files in /proc report
    // size 0 and pass, so readOpen() checks the length again.
    if (info.st_size > limit && !cut) {
        ::close(fd);
        failure.size = info.st_size;
        return refused(Status::TooLarge, Failure::Kind::SizeOverLimit);
    }

    // One byte past the limit tells a kernel file that is too long from one that fits.
    const Status status =
        readOpen(fd, data, std::max<qint64>(info.st_size + 1, 4096), limit, cut, shortReadEnds, failure);
    ::close(fd);
    return status;
}

// Reads until the end or until one byte past the limit. With a limit of 100, the buffer is 101
// bytes: a file that fills it is too long, and is refused or cut to 100. The size is only a first
// guess; for a regular file of 10000 bytes it is 10001, so the end is found without growing the
// buffer.
BoundedFileReader::Status BoundedFileReader::readOpen(int fd, QByteArray& data, qint64 size, qint64 limit,
                                                      bool cut, bool shortReadEnds, Failure& failure) {
    data.resize(qsizetype(std::min<qint64>(limit + 1, size)));
    qsizetype length = 0;
    for (;;) {
        if (length == data.size()) {
            if (length > limit)
                break;
            // Doubles up to one byte past the limit: with a limit of 10000, 4096 grows to 8192 and
            // then to 10001.
            data.resize(qsizetype(std::min<qint64>(limit + 1, qint64(length) * 2)));
        }
        const size_t asked = size_t(data.size() - length);
        const ssize_t n = ::read(fd, data.data() + length, asked);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            failure.kind = Failure::Kind::Error;
            failure.error = errno;
            data.resize(0);
            // EAGAIN comes from a non-blocking descriptor with nothing to give yet, such as a FIFO
            // whose writer is silent. Folder::read() depends on this status to go on and look at
            // the type.
            return failure.error == EAGAIN ? Status::NotRegularFile : Status::Failed;
        }
        if (n == 0)
            break;
        length += n;
        // Treating a short read as the end saves the extra call that would return 0. A read that
        // fills the buffer exactly still needs another.
        if (shortReadEnds && size_t(n) < asked)
            break;
    }
    if (length > limit && !cut) {
        failure.kind = Failure::Kind::LongerThanLimit;
        data.resize(0);
        return Status::TooLarge;
    }
    data.resize(std::min<qsizetype>(length, qsizetype(limit)));
    return Status::Ok;
}

// Appends to data, which must arrive empty. The deadline covers the whole call, so a writer that
// sends a little at a time cannot prolong the wait beyond waitMs.
BoundedFileReader::Status BoundedFileReader::readFifo(int fd, QByteArray& data, qint64 limit, bool cut,
                                                      int waitMs, Failure& failure) {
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
        // A read of 0 means that the writers have closed the FIFO. What came before is the
        // reading, and the status is Ok even if that is nothing.
        if (n <= 0)
            break;
        data.append(buffer, n);
        // A chunk of up to 4096 bytes can overshoot the limit, so the excess is cut off after
        // appending.
        if (data.size() > limit) {
            if (!cut) {
                failure.kind = Failure::Kind::LongerThanLimit;
                return Status::TooLarge;
            }
            data.truncate(qsizetype(limit));
            break;
        }
    }
    return Status::Ok;
}

// Takes ownership of the descriptor; -1 stands for a folder that is not open.
BoundedFileReader::Folder::Folder(int fd)
    : m_fd(fd) {}

// A failed open is not reported here: names() then returns an empty list and read() returns
// Missing.
BoundedFileReader::Folder::Folder(const QString& path)
    : Folder(::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC)) {}

// Opened relative to the parent's descriptor, so it still finds the entry if the parent has been
// renamed. The parent may be closed afterwards.
BoundedFileReader::Folder::Folder(const Folder& parent, const QString& name)
    : Folder(parent.isOpen() ? ::openat(parent.m_fd, QFile::encodeName(name).constData(),
                                        O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC)
                             : -1) {}

BoundedFileReader::Folder::~Folder() {
    if (m_fd >= 0)
        ::close(m_fd);
}

// Leaves -1 behind, so the moved-from object closes nothing.
BoundedFileReader::Folder::Folder(Folder&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)) {}

BoundedFileReader::Folder& BoundedFileReader::Folder::operator=(Folder&& other) noexcept {
    // The old descriptor passes to other and is closed when other is destroyed.
    std::swap(m_fd, other.m_fd);
    return *this;
}

QStringList BoundedFileReader::Folder::names() const {
    QStringList list;
    // The read position belongs to the descriptor, so without the rewind a second call would list
    // nothing. For the same reason, two calls on one Folder must not overlap, although the method
    // is const.
    if (!isOpen() || ::lseek(m_fd, 0, SEEK_SET) != 0)
        return list;
    alignas(dirent64) char buffer[4096];
    for (;;) {
        const ssize_t length = ::getdents64(m_fd, buffer, sizeof buffer);
        if (length < 0 && errno == EINTR)
            continue;
        // An error ends the list just as the end of the folder does, with the names found so far.
        if (length <= 0)
            return list;
        for (ssize_t offset = 0; offset < length;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer + offset);
            // Records vary in length, so d_reclen leads to the next one. They are read in place,
            // hence the buffer's alignment.
            offset += entry->d_reclen;
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                list.append(QFile::decodeName(entry->d_name));
        }
    }
}

// Built for small files read often: a 20-byte file under a limit of 100 takes one open, one read
// and one close, without fstat. A negative waitMs refuses FIFOs.
BoundedFileReader::Status BoundedFileReader::Folder::read(const char* name, QByteArray& data, qint64 limit,
                                                          int waitMs, Overflow overflow) const {
    data.resize(0);
    if (!isOpen())
        return Status::Missing;
    Failure failure;
    // O_NOFOLLOW makes a link fail with ELOOP, so what it leads to goes through readFile(), which
    // checks the type before reading.
    const int fd = ::openat(m_fd, name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        const int error = errno;
        if (error == ELOOP) // a link: followed, with every check
            return readFile(m_fd, name, data, limit, overflow, waitMs, true, failure);
        return error == ENOENT || error == ENOTDIR ? Status::Missing : Status::Failed;
    }
    const bool cut = overflow == Overflow::Cut;
    Status status = readOpen(fd, data, 4096, limit, cut, true, failure);
    // Contents, or a file over the limit, settle the matter. An empty result, EAGAIN or a read
    // error goes on to the type check.
    if (!(status == Status::Ok && data.isEmpty()) && status != Status::NotRegularFile &&
        status != Status::Failed) {
        ::close(fd);
        return status;
    }
    // Nothing came: an empty or failing file, or something else in a file's place (a FIFO gives
    // nothing to a first read, a folder refuses it); the type tells which.
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        status = Status::Failed;
    else if (S_ISFIFO(info.st_mode) && waitMs >= 0)
        status = readFifo(fd, data, limit, cut, waitMs, failure);
    else if (!S_ISREG(info.st_mode))
        status = Status::NotRegularFile;
    ::close(fd);
    // An empty regular file is still Ok here, and a regular file whose read failed is still
    // Failed. readFifo() may leave bytes behind when it refuses, so they are dropped.
    if (status != Status::Ok)
        data.resize(0);
    return status;
}
