#pragma once
// Reads a small file without ever waiting on it: the file is opened non-blocking and checked
// before anything is read, so a FIFO, a device or a folder put where a file was expected is
// refused instead of hanging the reader, and a file over the limit is refused unread.

#include <QByteArray>
#include <QString>

class BoundedFileReader {
public:
    enum class Status { Ok, Missing, NotRegularFile, TooLarge, Failed };

    struct Result {
        Status status = Status::Failed;
        QByteArray data;
        QString message; // why it was refused, for the log; empty when read
        bool ok() const { return status == Status::Ok; }
    };

    // What a file longer than the limit gives: refused whole, or its first `limit` bytes.
    enum class Overflow { Refuse, Cut };

    // Kernel files (sysfs, procfs) report a size of 0 or one page whatever they hold, so the
    // limit also bounds what is read, not only the size the file claims.
    static Result read(const QString& path, qint64 limit, Overflow overflow = Overflow::Refuse);
    static Result read(const char* path, qint64 limit, Overflow overflow = Overflow::Refuse);
    // As read, but a FIFO is read for at most `waitMs` (what it gave by then counts) instead of
    // being refused: kernel attribute trees may be stood in for by pipes that a test feeds.
    static Result readWaiting(const QString& path, qint64 limit, int waitMs,
                              Overflow overflow = Overflow::Refuse);

private:
    // `fifoWaitMs` below 0 refuses a FIFO.
    static Result readFile(const char* path, qint64 limit, Overflow overflow, int fifoWaitMs);
    static Result readFifo(int fd, qint64 limit, bool cut, int waitMs);
};
