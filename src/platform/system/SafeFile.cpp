/*
 * Reads a file only when it is a regular file within a size limit, and follows the symbolic links
 * in a path's last part. fileKind looks through links with stat, and linkTarget walks them one at
 * a time with lstat and readlink. readRegularFile resolves the target to report, checks the kind
 * by path, opens without blocking, checks kind and size again on the open descriptor, then reads
 * 64 KiB chunks to the end. After the open, every outcome passes through one closing step that
 * also drops the bytes on any failure.
 */
#include "platform/system/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quirlo {

namespace {

FileKind kindOfMode(mode_t mode)
{
    if (S_ISREG(mode))
        return FileKind::Regular;
    if (S_ISDIR(mode))
        return FileKind::Folder;
    if (S_ISFIFO(mode))
        return FileKind::Fifo;
    if (S_ISCHR(mode))
        return FileKind::CharDevice;
    if (S_ISBLK(mode))
        return FileKind::BlockDevice;
    if (S_ISSOCK(mode))
        return FileKind::Socket;
    return FileKind::Other;
}

} // namespace

FileKind fileKind(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return FileKind::Missing;
    return kindOfMode(st.st_mode);
}

QString linkTarget(const QString &path)
{
    QString p = QFileInfo(path).absoluteFilePath();
    // After 40 links it gives up with an empty path, which readRegularFile reports as ELOOP.
    for (int hops = 0; hops < 40; ++hops) {
        const QByteArray name = QFile::encodeName(p);
        struct stat st {};
        if (::lstat(name.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return p;
        // A link's st_size is the length of its target; 255 is used when it reports zero.
        QByteArray to(qsizetype(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlink(name.constData(), to.data(), size_t(to.size()));
        if (n < 0)
            return p;
        to.truncate(n);
        const QString next = QFile::decodeName(to);
        // A relative target counts from the link's own folder: /a/b/link pointing to ../c leads to
        // /a/c.
        p = QDir::cleanPath(QDir::isAbsolutePath(next) ? next : QFileInfo(p).absolutePath() + u'/' + next);
    }
    return {};
}

FileRead readRegularFile(const QString &path, qint64 limit)
{
    FileRead r;
    r.target = linkTarget(path);
    if (r.target.isEmpty()) {
        r.target = path;
        r.status = FileRead::Failed;
        r.error = ELOOP;
        return r;
    }
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0) {
        r.error = errno;
        // ENOENT also covers a link whose target is gone, so that reads as Missing too.
        r.status = r.error == ENOENT ? FileRead::Missing : FileRead::Failed;
        return r;
    }
    r.kind = kindOfMode(st.st_mode);
    if (r.kind != FileKind::Regular) {
        r.status = FileRead::NotRegular;
        return r;
    }
    // Not blocking: a FIFO slipped in after the look opens at once and is
    // then refused by what the open file itself is.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        r.error = errno;
        r.status = r.error == ENOENT ? FileRead::Missing : FileRead::Failed;
        // The kind becomes Missing only when the file vanished between the look and the open.
        r.kind = r.status == FileRead::Missing ? FileKind::Missing : r.kind;
        return r;
    }
    const auto finish = [&](FileRead::Status status, int error = 0) {
        ::close(fd);
        r.status = status;
        r.error = error;
        if (status != FileRead::Ok)
            r.bytes.clear();
        return r;
    };
    if (::fstat(fd, &st) != 0)
        return finish(FileRead::Failed, errno);
    r.kind = kindOfMode(st.st_mode);
    if (r.kind != FileKind::Regular)
        return finish(FileRead::NotRegular);
    // Checked before a single byte is read, so an oversized file costs no memory.
    if (st.st_size > limit)
        return finish(FileRead::TooLarge);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (st.st_size > 0)
        r.bytes.reserve(qsizetype(st.st_size));
    char buf[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return finish(FileRead::Failed, errno);
        }
        if (n == 0)
            break;
        // A file that grows while it is read is held to the limit too.
        if (r.bytes.size() + n > limit)
            return finish(FileRead::TooLarge);
        r.bytes.append(buf, n);
    }
    return finish(FileRead::Ok);
}

} // namespace quirlo
