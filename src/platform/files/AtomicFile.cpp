/*
 * Writes through a temporary file in the target's folder. Each step's error number is kept, the
 * first failure wins, and the later steps that would put the file in place are skipped.
 */
#include "platform/files/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quirlo {

int writeAtomically(const QString &target, const QByteArray &bytes)
{
    const QByteArray name = QFile::encodeName(target);
    QByteArray temp = name + ".XXXXXX";
    // mkostemp rewrites the six X's in place, so temp then names the file that rename and unlink
    // use.
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat st {};
    if (::stat(name.constData(), &st) == 0)
        ::fchmod(fd, st.st_mode & 07777);
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    int err = 0;
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            // A short write advances p and retries the rest; an interrupted one simply retries.
            if (errno == EINTR)
                continue;
            err = errno;
            break;
        }
        p += n;
        left -= n;
    }
    if (!err && ::fsync(fd) != 0)
        err = errno;
    // The file is closed even after a failure, so the descriptor never leaks.
    if (::close(fd) != 0 && !err)
        err = errno;
    if (!err && ::rename(temp.constData(), name.constData()) != 0)
        err = errno;
    if (err) {
        ::unlink(temp.constData());
        return err;
    }
    // The new name lives in the folder: without this a power cut may bring
    // back the old file, or on some file systems none.
    const QByteArray folder = QFile::encodeName(QFileInfo(target).absolutePath());
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return 0;
}

} // namespace quirlo
