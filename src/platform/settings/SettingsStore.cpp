#include "platform/settings/SettingsStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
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

SaveError::Kind kindOfErrno(int err)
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

// The whole file; false with errno set when it is there but cannot be read.
bool readWhole(const QString &path, QByteArray *out, bool *exists)
{
    out->clear();
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *exists = errno != ENOENT;
        return errno == ENOENT;
    }
    *exists = true;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0)
        out->reserve(qsizetype(st.st_size));
    char buf[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int err = errno;
            ::close(fd);
            errno = err;
            return false;
        }
        if (n == 0)
            break;
        out->append(buf, n);
    }
    ::close(fd);
    return true;
}

// Writes `bytes` to a new file beside `target` and renames it over the
// target: the old file or the new one, never half of either. Returns the
// system's error number, 0 when all went well.
int writeAtomically(const QString &target, const QByteArray &bytes)
{
    const QByteArray name = QFile::encodeName(target);
    QByteArray temp = name + ".XXXXXX";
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
    if (::close(fd) != 0 && !err)
        err = errno;
    if (!err && ::rename(temp.constData(), name.constData()) != 0)
        err = errno;
    if (err)
        ::unlink(temp.constData());
    return err;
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

bool processRunning(qint64 pid)
{
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

} // namespace

SettingsStore::SettingsStore()
{
    QSettings native(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Zintar"), QStringLiteral("Quirlo"));
    file_ = native.fileName();
#if defined(Q_OS_WIN) || defined(Q_OS_DARWIN)
    iniFile_ = false;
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
    QByteArray bytes;
    bool exists = false;
    // Unreadable: the defaults, as with any damaged file; a save then refuses
    // to overwrite what it cannot read.
    if (readWhole(file_, &bytes, &exists)) {
        lines_ = IniLines(bytes);
        read_ = std::move(bytes);
    }
}

void SettingsStore::refresh()
{
    if (!iniFile_)
        return;
    QByteArray bytes;
    bool exists = false;
    if (!readWhole(file_, &bytes, &exists) || bytes == read_)
        return;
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
            return fail(err ? kindOfErrno(err) : SaveError::Other, err ? QFileInfo(lockPath).absolutePath() : lockPath,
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

namespace {
// prefix + six letters or digits, as QTemporaryFile and QTemporaryDir name
// them. Checked by hand: a name filter or a pattern would bring in the
// regular-expression engine, half a megabyte at every start.
bool isTempName(QStringView name, QStringView prefix)
{
    if (name.size() != prefix.size() + 6 || !name.startsWith(prefix))
        return false;
    for (QChar c : name.sliced(prefix.size()))
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
            return false;
    return true;
}
} // namespace

// Temporary files of a save that was killed half-way, "<file>.XXXXXX".
// Called under the lock: no save of any copy is under way.
void SettingsStore::removeOldTempFiles() const
{
    const QFileInfo info(file_);
    QDir dir(info.absolutePath());
    const QString prefix = info.fileName() + QLatin1Char('.');
    for (const QString &n : dir.entryList(QDir::Files | QDir::Hidden))
        if (isTempName(n, prefix))
            QFile::remove(dir.filePath(n));
}

int SettingsStore::removeOldTempFolders(const QString &tempPath)
{
    const QStringList kept{QStringLiteral("read.ini"), QStringLiteral("write.ini")};
    int removed = 0;
    QDir tmp(tempPath);
    const QDateTime old = QDateTime::currentDateTime().addSecs(-60);
    for (const QString &name : tmp.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!isTempName(name, QStringLiteral("Quirlo-")))
            continue;
        const QFileInfo d(tmp.filePath(name));
        if (d.isSymLink() || d.ownerId() != ::getuid() || d.lastModified() > old)
            continue;
        QDir inside(d.absoluteFilePath());
        const QFileInfoList entries = inside.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        bool ours = true;
        for (const QFileInfo &e : entries)
            ours = ours && e.isFile() && !e.isSymLink() && kept.contains(e.fileName());
        if (!ours)
            continue;
        for (const QFileInfo &e : entries)
            QFile::remove(e.absoluteFilePath());
        if (tmp.rmdir(d.fileName()))
            ++removed;
    }
    return removed;
}

bool SettingsStore::saveIni(const std::function<void()> &change)
{
    const QFileInfo info(file_);
    const QString folder = info.absolutePath();
    if (!QFileInfo(folder).isDir()) {
        const QString inTheWay = fileInTheWay(folder);
        if (!inTheWay.isEmpty())
            return fail(SaveError::NotAFolder, inTheWay, QStringLiteral("it is a file, not a folder"), ENOTDIR);
        std::error_code ec;
        std::filesystem::create_directories(folder.toStdString(), ec);
        if (ec)
            return fail(kindOfErrno(ec.value()), folder, QString::fromStdString(ec.message()), ec.value());
    }
    if (info.isDir())
        return fail(SaveError::IsAFolder, file_, QStringLiteral("it is a folder"), EISDIR);
    // A link to a file yet to be made is written through; one into a folder
    // that is not there cannot be.
    if (info.isSymLink() && !info.exists() && !QFileInfo(QFileInfo(info.symLinkTarget()).absolutePath()).isDir())
        return fail(SaveError::Missing, file_,
                    QStringLiteral("it links to \"%1\", which does not exist").arg(info.symLinkTarget()), ENOENT);
    const QString target = info.isSymLink() ? info.symLinkTarget() : file_;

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
    QByteArray now;
    bool exists = false;
    if (!readWhole(target, &now, &exists)) {
        const int err = errno;
        return fail(kindOfErrno(err), file_, QStringLiteral("the file as it is now cannot be read: ") + errnoText(err), err);
    }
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
        return fail(kindOfErrno(err), err == ENOSPC || err == EROFS || err == EACCES ? folder : file_,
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
    case SaveError::None:
    case SaveError::Other: why = QStringLiteral("\"%1\": %2"); break;
    }
    return QStringLiteral("The settings file \"%1\" could not be saved: %2.")
        .arg(error_.file, why.arg(error_.path, error_.detail));
}

} // namespace quirlo
