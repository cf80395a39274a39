/*
 * Mounts a tmpfs over m_dir, so that paths built from it lead into the mount. The constructor
 * settles m_mounted, on which the remount and the unmount depend. A refusal leaves the errno text
 * in m_reason instead.
 */
#include "support/ScratchMount.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

ScratchMount::ScratchMount(qint64 bytes) {
    const QByteArray target = QFile::encodeName(m_dir.path());
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
    if (::mount("tmpfs", target.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) == 0)
        m_mounted = true;
    else
        m_reason = QStringLiteral("mounting a tmpfs was refused (%1)")
                       .arg(QString::fromLocal8Bit(std::strerror(errno)));
}

// This body runs before m_dir is destroyed, so the directory is uncovered again when QTemporaryDir
// removes it. MNT_DETACH takes the mount out of the tree even while files in it are open.
ScratchMount::~ScratchMount() {
    if (m_mounted)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

void ScratchMount::fill() {
    const int fd =
        ::open(QFile::encodeName(filePath(".filler")).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    char block[4096] = {};
    while (::write(fd, block, sizeof block) > 0) {
    }
    // The last partial page too.
    while (::write(fd, block, 1) > 0) {
    }
    ::close(fd);
}

bool ScratchMount::remountReadOnly() {
    return m_mounted && ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs",
                                MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
}
