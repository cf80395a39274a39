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

    // Kernel files (sysfs, procfs) report a size of 0 or one page whatever they hold, so the
    // limit also bounds what is read, not only the size the file claims.
    static Result read(const QString& path, qint64 limit);
    static Result read(const char* path, qint64 limit);
};
