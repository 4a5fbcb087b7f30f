#include "platform/settings/SettingsStore.h"

#include "platform/files/AtomicFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QObject>
#include <QSettings>
#include <QSysInfo>
#include <QThread>
#include <QTimer>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <signal.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace quirlo {

namespace {

// Strict decimal: an optional sign, then digits only, in 32 bits. Anything
// else ("12abc", " 7", "") counts as not a number, so the default applies.
bool parseInt32(const QString &text, int *out)
{
    const int n = text.size();
    int i = 0;
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i == n)
        return false;
    long long value = 0;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + (c.unicode() - u'0');
        if (value > 2147483648LL)
            return false;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
        return false;
    *out = static_cast<int>(value);
    return true;
}

} // namespace

SaveError::Kind saveErrorKind(int err)
{
    switch (err) {
    case EACCES:
    case EPERM: return SaveError::NoPermission;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return SaveError::NoSpace;
    case EROFS: return SaveError::ReadOnly;
    case ENOENT: return SaveError::Missing;
    case ENOTDIR: return SaveError::NotAFolder;
    case EISDIR: return SaveError::IsAFolder;
    default: return SaveError::Other;
    }
}

namespace {

QString errnoText(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

// The nearest part of a path that exists but is not a folder, if any.
QString fileInTheWay(const QString &folder)
{
    QString p = QDir::cleanPath(folder);
    while (!p.isEmpty()) {
        const QFileInfo fi(p);
        if (fi.exists() || fi.isSymLink())
            return fi.isDir() ? QString() : p;
        const int slash = p.lastIndexOf(u'/');
        if (slash <= 0)
            break;
        p.truncate(slash);
    }
    return {};
}

// Why a small file cannot be made at `path`: the error number of the
// creation or of writing into it (a full disk often lets an empty file be).
int whyNoFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno;
    int err = 0;
    if (::write(fd, "0000000000\n", 11) != 11)
        err = errno ? errno : ENOSPC;
    else if (::fsync(fd) != 0)
        err = errno;
    ::close(fd);
    ::unlink(name.constData());
    return err;
}

// Where QSettings keeps a user's files on this system.
[[maybe_unused]] QString userConfigFolder()
{
    const QByteArray env = qgetenv("XDG_CONFIG_HOME");
    if (env.isEmpty())
        return QDir::homePath() + QStringLiteral("/.config/");
    if (env.startsWith('/'))
        return QFile::decodeName(env) + u'/';
    return QDir::homePath() + u'/' + QFile::decodeName(env) + u'/';
}

// The files QSettings would read for the user's store: each missing, or a
// regular file of a sane size.
[[maybe_unused]] bool fallbacksArePlainFiles(const QString &userFile)
{
    QStringList folders{QFileInfo(userFile).absolutePath() + QStringLiteral("/..")};
    QString dirs = qEnvironmentVariable("XDG_CONFIG_DIRS");
    if (dirs.isEmpty())
        dirs = QStringLiteral("/etc/xdg");
    folders += dirs.split(u':', Qt::SkipEmptyParts);
    for (const QString &folder : std::as_const(folders))
        for (const char *name : {"/Zintar/Quirlo.conf", "/Zintar.conf"}) {
            const QByteArray path = QFile::encodeName(folder + QLatin1String(name));
            struct stat st {};
            if (::stat(path.constData(), &st) == 0 &&
                (!S_ISREG(st.st_mode) || st.st_size > SettingsStore::kMaxFileBytes))
                return false;
        }
    return true;
}

bool processRunning(qint64 pid)
{
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

} // namespace

SettingsStore::SettingsStore()
{
#if defined(Q_OS_WIN) || defined(Q_OS_DARWIN)
    iniFile_ = false;
    file_ = QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Zintar"), QStringLiteral("Quirlo"))
                .fileName();
#else
    // QSettings reads its files, this one and the fallbacks, the moment it
    // is made, whatever they are: only when they are all plain files does
    // it get to tell where the settings live (its own path, which tests
    // may set); else the same place, found as it finds it.
    file_ = userConfigFolder() + QStringLiteral("Zintar/Quirlo.conf");
    if (fallbacksArePlainFiles(file_))
        file_ = QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Zintar"), QStringLiteral("Quirlo"))
                    .fileName();
#endif
    load();
    removeOldTempFolders(QDir::tempPath());
}

SettingsStore::SettingsStore(const QString &iniFile)
    : file_(QFileInfo(iniFile).absoluteFilePath())
{
    load();
}

SettingsStore::~SettingsStore()
{
    if (!pending_.empty() && !lastSaveFailed_)
        sync();
}

void SettingsStore::load()
{
    if (!iniFile_)
        return;
    FileRead r = readRegularFile(file_, kMaxFileBytes);
    if (r.ok()) {
        lines_ = IniLines(r.bytes);
        read_ = std::move(r.bytes);
        return;
    }
    // A file in the folder's place is told when a save needs the folder.
    if (r.status == FileRead::Missing || (r.status == FileRead::Failed && r.error == ENOTDIR))
        return;
    // Unreadable, or no file at all (a pipe, a device, a folder): the
    // defaults, and nothing written over or through it, as it may hold best
    // times or be what its owner wants there.
    failRead(r);
    loadError_ = error_;
    loadError_.file = QDir::toNativeSeparators(file_);
    error_ = SaveError{};
}

bool SettingsStore::failRead(const FileRead &r)
{
    const QString folder = QFileInfo(r.target).absolutePath();
    switch (r.status) {
    case FileRead::NotRegular:
        if (r.kind == FileKind::Folder)
            return fail(SaveError::IsAFolder, r.target, QStringLiteral("it is a folder"), EISDIR);
        error_.what = r.kind;
        return fail(SaveError::NotAFile, r.target,
                    r.kind == FileKind::Fifo     ? QStringLiteral("it is a named pipe")
                    : r.kind == FileKind::Socket ? QStringLiteral("it is a socket")
                                                 : QStringLiteral("it is a device"));
    case FileRead::TooLarge:
        return fail(SaveError::TooLarge, r.target,
                    QStringLiteral("it is larger than %1 MB").arg(kMaxFileBytes >> 20), EFBIG);
    case FileRead::Ok:
    case FileRead::Missing:
    case FileRead::Failed:
        break;
    }
    // The place that refused: a folder we may not enter, else the file.
    const bool folderShut = r.error == EACCES && ::access(QFile::encodeName(folder).constData(), X_OK) != 0;
    return fail(saveErrorKind(r.error), folderShut ? folder : r.target,
                QStringLiteral("it cannot be read: ") + errnoText(r.error), r.error);
}

void SettingsStore::refresh()
{
    if (!iniFile_ || loadError_.kind != SaveError::None)
        return;
    FileRead r = readRegularFile(file_, kMaxFileBytes);
    if (!r.ok() || r.bytes == read_)
        return;
    QByteArray bytes = std::move(r.bytes);
    IniLines fresh(bytes);
    for (const auto &[subkey, nv] : pending_)
        fresh.setText(subkey, nv.first, nv.second);
    lines_ = std::move(fresh);
    read_ = std::move(bytes);
}

QString SettingsStore::readText(const QString &subkey, const QString &name, const QString &def) const
{
    if (!iniFile_) {
        QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Zintar"), QStringLiteral("Quirlo"));
        for (const auto &[sk, nv] : pending_)
            if (sk.compare(subkey, Qt::CaseInsensitive) == 0 && nv.first.compare(name, Qt::CaseInsensitive) == 0)
                return nv.second;
        const QVariant v = s.value(QStringLiteral("V1/") + subkey + u'/' + name);
        return v.typeId() == QMetaType::QString ? v.toString() : def;
    }
    return lines_.text(subkey, name).value_or(def);
}

int SettingsStore::readInteger(const QString &subkey, const QString &name, int def) const
{
    int value = 0;
    return parseInt32(readText(subkey, name, QString()), &value) ? value : def;
}

bool SettingsStore::readBool(const QString &subkey, const QString &name, bool def) const
{
    return readInteger(subkey, name, def ? 1 : 0) != 0;
}

void SettingsStore::writeText(const QString &subkey, const QString &name, const QString &value)
{
    // What is already so is no change: it neither needs a save nor may it
    // overwrite what another copy saves meanwhile.
    if (iniFile_ && lines_.text(subkey, name) == value)
        return;
    lines_.setText(subkey, name, value);
    pending_.push_back({subkey, {name, value}});
    scheduleSync();
}

void SettingsStore::writeInteger(const QString &subkey, const QString &name, int value)
{
    writeText(subkey, name, QString::number(value));
}

void SettingsStore::writeBool(const QString &subkey, const QString &name, bool value)
{
    writeText(subkey, name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

// Like QSettings, changes reach the disk soon after they are made, not only
// at quit: a best time survives a crash later in the run.
void SettingsStore::scheduleSync()
{
    if (syncScheduled_ || !QCoreApplication::instance())
        return;
    syncScheduled_ = true;
    // Made here, by the thread that writes, not when the store is read: the
    // program reads its store on a helper thread while the window is built.
    if (!guard_)
        guard_ = std::make_unique<QObject>();
    QTimer::singleShot(0, guard_.get(), [this] {
        syncScheduled_ = false;
        if (!lastSaveFailed_)
            sync();
    });
}

bool SettingsStore::fail(SaveError::Kind kind, const QString &path, const QString &detail, int error)
{
    error_.kind = kind;
    error_.path = QDir::toNativeSeparators(path);
    error_.detail = detail;
    error_.error = error;
    return false;
}

bool SettingsStore::sync()
{
    if (pending_.empty())
        return true;
    return save({});
}

bool SettingsStore::update(const std::function<void()> &change)
{
    return save(change);
}

bool SettingsStore::save(const std::function<void()> &change)
{
    error_ = SaveError{};
    error_.file = QDir::toNativeSeparators(file_);
    bool ok;
    if (iniFile_) {
        bool ran = false;
        ok = saveIni(change ? std::function<void()>([&] {
            ran = true;
            change();
        })
                            : std::function<void()>());
        // A change that never got to the file stays pending, as any write.
        if (!ok && change && !ran)
            change();
    } else {
        if (change)
            change();
        ok = saveNative();
    }
    if (ok) {
        pending_.clear();
        error_ = SaveError{};
    }
    lastSaveFailed_ = !ok;
    return ok;
}

bool SettingsStore::saveNative()
{
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Zintar"), QStringLiteral("Quirlo"));
    // The registry folds case itself.
    for (const auto &[subkey, nv] : pending_)
        s.setValue(QStringLiteral("V1/") + subkey + u'/' + nv.first, nv.second);
    s.sync();
    if (s.status() != QSettings::NoError)
        return fail(SaveError::NoPermission, file_, QStringLiteral("the registry refused the write"));
    return true;
}

// Waits a bounded time. A lock nobody is known to hold (empty, garbled, from
// another machine) is taken over once it is a moment old; one whose owner
// is dead is taken over at once; one a running program holds is respected.
// A lock that cannot even be made says why at once: no waiting on a full disk.
bool SettingsStore::lockFile(QLockFile &lock, const QString &lockPath)
{
    lock.setStaleLockTime(0);
    QElapsedTimer waited;
    waited.start();
    while (!lock.tryLock(0)) {
        if (lock.error() == QLockFile::PermissionError || lock.error() == QLockFile::UnknownError) {
            const int err = whyNoFile(lockPath);
            // The folder is what is full, read-only or closed to us.
            return fail(err ? saveErrorKind(err) : SaveError::Other, err ? QFileInfo(lockPath).absolutePath() : lockPath,
                        err ? errnoText(err) : QStringLiteral("the lock file cannot be made"), err);
        }
        qint64 pid = 0;
        QString host, app;
        const bool known = lock.getLockInfo(&pid, &host, &app);
        const bool here = known && (host.isEmpty() || host == QSysInfo::machineHostName());
        const qint64 age =
            std::abs(QFileInfo(lockPath).lastModified().msecsTo(QDateTime::currentDateTime()));
        if (!here && age > kStaleLockMs && !QFileInfo(lockPath).isDir() && lock.removeStaleLockFile())
            continue;
        if (waited.elapsed() >= kLockWaitMs) {
            if (QFileInfo(lockPath).isDir())
                return fail(SaveError::Locked, lockPath, QStringLiteral("the lock is a folder"));
            if (here && processRunning(pid))
                return fail(SaveError::LockHeld, lockPath,
                            QStringLiteral("process %1%2").arg(pid).arg(app.isEmpty() ? QString()
                                                                                      : QStringLiteral(", ") + app));
            return fail(SaveError::Locked, lockPath, QStringLiteral("the lock stayed taken"));
        }
        QThread::msleep(50);
    }
    return true;
}

bool SettingsStore::saveIni(const std::function<void()> &change)
{
    if (loadError_.kind != SaveError::None) {
        error_ = loadError_;
        return false;
    }
    const QFileInfo info(file_);
    const QString folder = info.absolutePath();
    if (!QFileInfo(folder).isDir()) {
        const QString inTheWay = fileInTheWay(folder);
        if (!inTheWay.isEmpty())
            return fail(SaveError::NotAFolder, inTheWay, QStringLiteral("it is a file, not a folder"), ENOTDIR);
        std::error_code ec;
        std::filesystem::create_directories(folder.toStdString(), ec);
        if (ec)
            return fail(saveErrorKind(ec.value()), folder, QString::fromStdString(ec.message()), ec.value());
    }
    if (info.isDir())
        return fail(SaveError::IsAFolder, file_, QStringLiteral("it is a folder"), EISDIR);
    // Through a link the file it leads to is replaced, never the link (a
    // settings file kept in a synced folder), and only a regular file.
    const QString target = linkTarget(file_);
    if (target.isEmpty())
        return fail(SaveError::Other, file_, QStringLiteral("too many links"), ELOOP);
    const QString targetFolder = QFileInfo(target).absolutePath();
    const FileKind kind = fileKind(target);
    if (kind != FileKind::Missing && kind != FileKind::Regular) {
        FileRead r;
        r.status = FileRead::NotRegular;
        r.kind = kind;
        r.target = target;
        return failRead(r);
    }
    // A link to a file yet to be made is written through; one into a folder
    // that is not there cannot be.
    if (target != info.absoluteFilePath() && kind == FileKind::Missing && !QFileInfo(targetFolder).isDir())
        return fail(SaveError::Missing, file_,
                    QStringLiteral("it links to \"%1\", which does not exist").arg(target), ENOENT);

    const QString lockPath = file_ + QStringLiteral(".lock");
    QLockFile lock(lockPath);
    if (!lockFile(lock, lockPath))
        return false;
    if (!cleaned_) {
        removeOldTempFiles();
        cleaned_ = true;
    }

    // Merge into what is on disk now, so another running copy's saves survive.
    // What cannot be read is not overwritten: it may hold best times.
    FileRead r = readRegularFile(target, kMaxFileBytes);
    if (!r.ok() && r.status != FileRead::Missing)
        return failRead(r);
    const bool exists = r.ok();
    const QByteArray now = std::move(r.bytes);
    if (now != read_) {
        IniLines fresh(now);
        for (const auto &[subkey, nv] : pending_)
            fresh.setText(subkey, nv.first, nv.second);
        lines_ = std::move(fresh);
        read_ = now;
    }
    if (change)
        change();
    if (pending_.empty())
        return true;
    lines_.foldSpellings();
    const QByteArray bytes = lines_.bytes();
    if (exists && bytes == now) {
        read_ = bytes;
        return true;
    }

    // The file before this run's first change, one generation: a hard link
    // to it costs nothing, since the save puts a new file in its place.
    if (exists && !backedUp_) {
        const QByteArray bak = QFile::encodeName(file_ + QStringLiteral(".bak"));
        const QByteArray fresh = bak + "-new";
        ::unlink(fresh.constData());
        if (::link(QFile::encodeName(target).constData(), fresh.constData()) == 0 &&
            ::rename(fresh.constData(), bak.constData()) == 0)
            backedUp_ = true;
        else
            backedUp_ = writeAtomically(file_ + QStringLiteral(".bak"), now) == 0;
        ::unlink(fresh.constData());
    }

    if (const int err = writeAtomically(target, bytes))
        return fail(saveErrorKind(err), err == ENOSPC || err == EROFS || err == EACCES ? targetFolder : target,
                    errnoText(err), err);
    read_ = bytes;
    return true;
}

QString SettingsStore::errorString() const
{
    if (error_.kind == SaveError::None)
        return {};
    QString why;
    switch (error_.kind) {
    case SaveError::Locked: why = QStringLiteral("it is locked by \"%1\" (%2)"); break;
    case SaveError::LockHeld: why = QStringLiteral("a running program holds the lock \"%1\" (%2)"); break;
    case SaveError::NotAFolder: why = QStringLiteral("\"%1\" is a file, not a folder (%2)"); break;
    case SaveError::IsAFolder: why = QStringLiteral("\"%1\" is a folder (%2)"); break;
    case SaveError::Missing: why = QStringLiteral("\"%1\" does not exist (%2)"); break;
    case SaveError::NoPermission: why = QStringLiteral("no permission to write \"%1\" (%2)"); break;
    case SaveError::NoSpace: why = QStringLiteral("the disk holding \"%1\" is full (%2)"); break;
    case SaveError::ReadOnly: why = QStringLiteral("\"%1\" is on a read-only disk (%2)"); break;
    case SaveError::NotAFile: why = QStringLiteral("\"%1\" is no regular file (%2)"); break;
    case SaveError::TooLarge: why = QStringLiteral("\"%1\" is too large (%2)"); break;
    case SaveError::None:
    case SaveError::Other: why = QStringLiteral("\"%1\": %2"); break;
    }
    return QStringLiteral("The settings file \"%1\" could not be saved: %2.")
        .arg(error_.file, why.arg(error_.path, error_.detail));
}

} // namespace quirlo
