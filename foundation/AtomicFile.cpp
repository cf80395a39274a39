/*
 * Writes data to a temporary file, flushes it, renames it over the target and then flushes the
 * folder. The order carries the guarantee: flushing before the rename keeps a crash from leaving
 * the new name on incomplete contents. A failure before the rename removes the temporary file and
 * returns the errno with a message naming the step.
 */
#include "foundation/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

AtomicFile::Failure failure(int error, const QString& step, const QString& path) {
    return {error, QStringLiteral("%1 %2: %3").arg(step, path, QString::fromLocal8Bit(std::strerror(error)))};
}

// Carries on after short writes and interrupted calls: if 3000 of 5000 bytes go out, the next call
// sends the last 2000. On false, errno holds the reason; a write of 0 bytes sets none, so it is
// set here.
bool writeAll(int fd, const QByteArray& data) {
    qsizetype written = 0;
    while (written < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + written, size_t(data.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        written += n;
    }
    return true;
}

} // namespace

std::optional<AtomicFile::Failure> AtomicFile::write(const QString& path, const QByteArray& data,
                                                     unsigned mode) {
    QByteArray target = QFile::encodeName(path);
    // A link (a settings file kept with the user's other dotfiles) stays a link: its target is
    // replaced. Only a regular file is; a link to anything else is refused.
    struct stat link {};
    if (::lstat(target.constData(), &link) == 0 && S_ISLNK(link.st_mode)) {
        char resolved[PATH_MAX];
        struct stat info {};
        if (::realpath(target.constData(), resolved) && ::stat(resolved, &info) == 0) {
            if (!S_ISREG(info.st_mode))
                return Failure{
                    EINVAL, QStringLiteral("Cannot replace %1: it links to %2, which is not a regular file")
                                .arg(path, QFile::decodeName(resolved))};
            target = resolved;
        }
    }
    // The temporary file shares the target's folder because rename cannot cross file systems.
    // mkostemp replaces the X's in place, so temp then holds the real name.
    QByteArray temp = target + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return failure(errno, QStringLiteral("Cannot create a temporary file for"), path);
    const QString tempName = QFile::decodeName(temp);

    // The error comes in by value, read before close and unlink can overwrite errno. Pass open as
    // false once close was tried: Linux frees the descriptor even when close fails, and its number
    // may already belong to another file.
    auto abandon = [&](int error, const char* step, bool open) {
        if (open)
            ::close(fd);
        ::unlink(temp.constData());
        return failure(error, QString::fromLatin1(step), tempName);
    };

    struct stat existing {};
    // mkostemp creates the file with mode 0600, so the mode is set explicitly, and fchmod ignores
    // the umask. The mask drops the file type bits: 0100640 becomes 0640.
    if (::stat(target.constData(), &existing) == 0)
        mode = existing.st_mode & 07777;
    if (::fchmod(fd, mode) != 0)
        return abandon(errno, "Cannot set the mode of", true);
    if (!writeAll(fd, data))
        return abandon(errno, "Cannot write", true);
    // A full disk may only show here: delayed allocation reports ENOSPC at the flush.
    if (::fsync(fd) != 0)
        return abandon(errno, "Cannot flush", true);
    if (::close(fd) != 0)
        return abandon(errno, "Cannot close", false);
    if (::rename(temp.constData(), target.constData()) != 0) {
        const int error = errno;
        ::unlink(temp.constData());
        return failure(error, QStringLiteral("Cannot replace"), path);
    }

    // The rename itself is durable only once the folder is.
    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(target)).absolutePath());
    const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return failure(errno, QStringLiteral("Cannot open the folder of"), path);
    // Some file systems cannot flush a folder and answer EINVAL, which counts as done. The new
    // contents are already in place here, so an error concerns only whether they would survive a
    // crash.
    const bool synced = ::fsync(dirFd) == 0 || errno == EINVAL;
    const int error = errno;
    ::close(dirFd);
    if (!synced)
        return failure(error, QStringLiteral("Cannot flush the folder of"), path);
    return std::nullopt;
}
