#pragma once
// Reads a small file without ever waiting on it: the file is opened non-blocking and checked
// before anything is read, so a FIFO, a device or a folder put where a file was expected is
// refused instead of hanging the reader, and a file over the limit is refused unread.

#include <QByteArray>
#include <QString>
#include <QStringList>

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

    // A folder of small files read by name, made for kernel attribute trees (sysfs), whose files
    // hand their whole value to one read. Each file is looked up by its name alone and read at
    // once: a read that returns less than it asked for ends the file, and the type is checked
    // only when the first read gave nothing (an empty file, a FIFO, a folder) or the name is a
    // link (followed, with every check of readWaiting), so a regular file costs an open, one read
    // and a close. A device node itself in the folder, which only the administrator can make, is
    // read like a file within the limit; a link to one is refused. Reads say only how they went:
    // most attributes are optional, and an absent one costs no message.
    class Folder {
    public:
        // An absolute path, or one relative to `parent`.
        explicit Folder(const QString& path);
        Folder(const Folder& parent, const QString& name);
        ~Folder();
        Folder(const Folder&) = delete;
        Folder& operator=(const Folder&) = delete;
        Folder(Folder&& other) noexcept;
        Folder& operator=(Folder&& other) noexcept;

        bool isOpen() const { return m_fd >= 0; }
        // What the folder holds, "." and ".." left out, in no order.
        QStringList names() const;
        // `data` keeps its storage from call to call and is empty unless Ok; `waitMs` below 0
        // refuses a FIFO.
        Status read(const char* name, QByteArray& data, qint64 limit, int waitMs,
                    Overflow overflow = Overflow::Refuse) const;

    private:
        explicit Folder(int fd);
        int m_fd = -1;
    };

private:
    // Why a read was refused, turned into the message only by the readers that return one.
    struct Failure {
        enum class Kind { None, Error, NotRegularFile, SizeOverLimit, LongerThanLimit };
        Kind kind = Kind::None;
        int error = 0;   // errno, for Error
        qint64 size = 0; // the size the file claims, for SizeOverLimit
    };

    // `fifoWaitMs` below 0 refuses a FIFO; `folder` is AT_FDCWD for a path of its own.
    static Status readFile(int folder, const char* path, QByteArray& data, qint64 limit, Overflow overflow,
                           int fifoWaitMs, bool shortReadEnds, Failure& failure);
    static Status readFifo(int fd, QByteArray& data, qint64 limit, bool cut, int waitMs, Failure& failure);
    // Reads an open file to its end (or the byte past the limit) into `data`, starting with a
    // buffer of `size` bytes.
    static Status readOpen(int fd, QByteArray& data, qint64 size, qint64 limit, bool cut, bool shortReadEnds,
                           Failure& failure);
    static Result result(const char* path, qint64 limit, Overflow overflow, int fifoWaitMs);
};
