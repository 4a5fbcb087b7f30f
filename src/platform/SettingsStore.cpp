#include "platform/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QObject>
#include <QSaveFile>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <limits>
#include <system_error>

namespace quirlo {

namespace {

const QString kRoot = QStringLiteral("V1");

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

QString folded(const QString &subkey, const QString &name)
{
    return subkey.toCaseFolded() + u'/' + name.toCaseFolded();
}

// Every key of a QSettings, folded into a model: V1 subkeys and names case
// insensitive, the first spelling in code-point order winning.
SettingsStore::Model modelOf(QSettings &s)
{
    SettingsStore::Model m;
    QStringList keys = s.allKeys();
    std::sort(keys.begin(), keys.end());
    for (const QString &key : keys) {
        const int slash = key.indexOf(u'/');
        if (slash < 0 || key.left(slash).compare(kRoot, Qt::CaseInsensitive) != 0) {
            m.foreign.emplace_back(key, s.value(key));
            continue;
        }
        const QString rest = key.mid(slash + 1);
        const int second = rest.indexOf(u'/');
        const QString group = second < 0 ? QString() : rest.left(second);
        const QString name = second < 0 ? rest : rest.mid(second + 1);
        m.set(group, name, s.value(key), false);
    }
    return m;
}

QString fullKey(const QString &group, const QString &name)
{
    return group.isEmpty() ? kRoot + u'/' + name : kRoot + u'/' + group + u'/' + name;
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

} // namespace

void SettingsStore::Model::set(const QString &subkey, const QString &name, const QVariant &value, bool overwrite)
{
    const QString g = subkey.toCaseFolded();
    if (!groups.contains(g))
        groups.insert(g, subkey);
    const QString k = folded(subkey, name);
    auto it = values.find(k);
    if (it == values.end())
        values.insert(k, {name, value});
    else if (overwrite)
        it->second = value;
}

SettingsStore::SettingsStore()
{
    QSettings native(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Zintar"), QStringLiteral("Quirlo"));
    file_ = native.fileName();
#if defined(Q_OS_WIN) || defined(Q_OS_DARWIN)
    iniFile_ = false;
#endif
    readBackend(&model_);   // unreadable: the defaults, as with any damaged file
}

SettingsStore::SettingsStore(const QString &iniFile)
    : file_(QFileInfo(iniFile).absoluteFilePath())
{
    readBackend(&model_);
}

SettingsStore::~SettingsStore()
{
    if (!pending_.empty() && !lastSaveFailed_)
        sync();
}

bool SettingsStore::readBackend(Model *out) const
{
    *out = Model{};
    if (!iniFile_) {
        QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Zintar"), QStringLiteral("Quirlo"));
        *out = modelOf(s);
        return true;
    }
    if (!QFileInfo::exists(file_))
        return true;  // nothing stored yet
    // Read from a private copy: QSettings keeps a per-process cache of every
    // file it opened, which would not see the saves this store makes itself.
    QFile f(file_);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    QTemporaryDir tmp;
    if (!tmp.isValid())
        return false;
    const QString copy = tmp.filePath(QStringLiteral("read.ini"));
    QFile c(copy);
    if (!c.open(QIODevice::WriteOnly) || c.write(bytes) != bytes.size())
        return false;
    c.close();
    QSettings s(copy, QSettings::IniFormat);
    *out = modelOf(s);
    return true;
}

QString SettingsStore::readText(const QString &subkey, const QString &name, const QString &def) const
{
    const auto it = model_.values.find(folded(subkey, name));
    if (it == model_.values.end())
        return def;
    const QVariant &v = it->second;
    if (!v.isValid())
        return def;
    // An INI value with unquoted commas comes back as a list; the store holds text only.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(u',');
    if (!v.canConvert<QString>())
        return def;
    return v.toString();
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
    model_.set(subkey, name, value);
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

SettingsStore::Model SettingsStore::withPending(Model m) const
{
    for (const auto &[subkey, nv] : pending_)
        m.set(subkey, nv.first, nv.second);
    return m;
}

bool SettingsStore::fail(SaveError::Kind kind, const QString &path, const QString &detail)
{
    error_.kind = kind;
    error_.path = QDir::toNativeSeparators(path);
    error_.detail = detail;
    return false;
}

bool SettingsStore::sync()
{
    if (pending_.empty())
        return true;
    error_ = SaveError{};
    error_.file = QDir::toNativeSeparators(file_);
    const bool ok = iniFile_ ? saveIni() : saveNative();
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
    // The registry folds case itself; writing in the spelling found is enough.
    Model m;
    readBackend(&m);
    m = withPending(std::move(m));
    for (const auto &[subkey, nv] : pending_) {
        const QString g = m.groups.value(subkey.toCaseFolded(), subkey);
        const QString n = m.values.value(folded(subkey, nv.first)).first;
        s.setValue(fullKey(g, n), nv.second);
    }
    s.sync();
    if (s.status() != QSettings::NoError)
        return fail(SaveError::NoPermission, file_, QStringLiteral("the registry refused the write"));
    model_ = m;
    return true;
}

bool SettingsStore::saveIni()
{
    const QFileInfo info(file_);
    const QString folder = info.absolutePath();
    if (!QFileInfo(folder).isDir()) {
        const QString inTheWay = fileInTheWay(folder);
        if (!inTheWay.isEmpty())
            return fail(SaveError::NotAFolder, inTheWay, QStringLiteral("it is a file, not a folder"));
        std::error_code ec;
        std::filesystem::create_directories(folder.toStdString(), ec);
        if (ec)
            return fail(kindOfErrno(ec.value()), folder, QString::fromStdString(ec.message()));
    }
    if (info.isDir())
        return fail(SaveError::IsAFolder, file_, QStringLiteral("it is a folder"));
    // A link to a file yet to be made is written through; one into a folder
    // that is not there cannot be.
    if (info.isSymLink() && !info.exists() && !QFileInfo(QFileInfo(info.symLinkTarget()).absolutePath()).isDir())
        return fail(SaveError::Missing, file_,
                    QStringLiteral("it links to \"%1\", which does not exist").arg(info.symLinkTarget()));

    // QSettings' own lock waits ~30 s for a stale lock and for ever for one it
    // cannot remove; here the wait is bounded and a lock nobody can still be
    // writing under (empty, foreign, dead owner, or just old) is taken over.
    const QString lockPath = file_ + QStringLiteral(".lock");
    QLockFile lock(lockPath);
    lock.setStaleLockTime(kStaleLockMs);
    QElapsedTimer waited;
    waited.start();
    while (!lock.tryLock(0)) {
        if (lock.error() == QLockFile::PermissionError)
            return fail(SaveError::NoPermission, folder, QStringLiteral("no permission to create \"%1\"").arg(lockPath));
        if (waited.elapsed() >= kLockWaitMs)
            return fail(SaveError::Locked, lockPath,
                        QFileInfo(lockPath).isDir() ? QStringLiteral("the lock is a folder")
                                                    : QStringLiteral("the lock stayed taken"));
        QThread::msleep(50);
    }

    // Merge into what is on disk now, so another running copy's saves survive.
    // What cannot be read is not overwritten: it may hold best times.
    Model onDisk;
    if (!readBackend(&onDisk))
        return fail(SaveError::Other, file_, QStringLiteral("the file as it is now cannot be read"));
    const Model merged = withPending(std::move(onDisk));
    QByteArray bytes;
    {
        QTemporaryDir tmp;
        if (!tmp.isValid())
            return fail(SaveError::Other, QDir::tempPath(), QStringLiteral("no temporary folder"));
        const QString scratch = tmp.filePath(QStringLiteral("write.ini"));
        {
            QSettings w(scratch, QSettings::IniFormat);
            for (const auto &[key, value] : merged.foreign)
                w.setValue(key, value);
            for (auto it = merged.values.cbegin(); it != merged.values.cend(); ++it) {
                const QString g = it.key().left(it.key().indexOf(u'/'));
                w.setValue(fullKey(merged.groups.value(g), it->first), it->second);
            }
            w.sync();
            if (w.status() != QSettings::NoError)
                return fail(SaveError::Other, scratch, QStringLiteral("the settings could not be put into words"));
        }
        QFile f(scratch);
        if (f.open(QIODevice::ReadOnly))
            bytes = f.readAll();
    }

    QSaveFile out(file_);
    errno = 0;
    bool ok = out.open(QIODevice::WriteOnly);
    if (ok) {
        ok = out.write(bytes) == bytes.size();
        if (ok) {
            errno = 0;
            ok = out.commit();
        }
    }
    if (!ok) {
        const int err = errno;
        SaveError::Kind kind = kindOfErrno(err);
        if (out.error() == QFileDevice::PermissionsError)
            kind = SaveError::NoPermission;
        else if (err == 0)
            kind = SaveError::Other;
        return fail(kind, file_, out.errorString());
    }
    model_ = merged;
    return true;
}

QString SettingsStore::errorString() const
{
    if (error_.kind == SaveError::None)
        return {};
    QString why;
    switch (error_.kind) {
    case SaveError::Locked: why = QStringLiteral("it is locked by \"%1\" (%2)"); break;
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
