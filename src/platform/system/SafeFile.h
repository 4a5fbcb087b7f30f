#pragma once
// Reading a file that someone else may have put in our way: only a regular
// file is read, and never more than a limit. A path that leads (through links
// or not) to a pipe, a device, a socket or a folder is refused without
// reading it, so that a FIFO cannot block the game and /dev/zero cannot fill
// its memory. For the settings, the game in progress, the play record and the
// help file alike.
#include <QByteArray>
#include <QString>

namespace quirlo {

enum class FileKind { Missing, Regular, Folder, Fifo, CharDevice, BlockDevice, Socket, Other };

struct FileRead {
    enum Status {
        Ok,          // bytes hold the whole file
        Missing,     // nothing there (or a link to nothing)
        NotRegular,  // kind says what is there instead
        TooLarge,    // larger than the limit
        Failed,      // error holds the system's error number
    };
    Status status = Missing;
    FileKind kind = FileKind::Missing;
    int error = 0;
    QByteArray bytes;
    // Where the path leads once every link is followed: the place to name.
    QString target;
    bool ok() const { return status == Ok; }
};

// What lies at `path`, links followed.
FileKind fileKind(const QString &path);

// The path every link in the last part of `path` leads to, absolute, whether
// or not the last target exists (a link to a file yet to be made leads to
// where it will be). `path` itself when it is no link; empty after 40 links.
QString linkTarget(const QString &path);

// The whole of `path` when it is a regular file of at most `limit` bytes.
// Opening never waits: a pipe put there between the look and the open is
// still refused.
FileRead readRegularFile(const QString &path, qint64 limit);

} // namespace quirlo
