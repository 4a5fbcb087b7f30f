#pragma once
// The per-user settings store: text values under the key
// Software\Zintar\Quirlo\V1 (the registry on Windows, an INI file under the
// XDG config folder elsewhere). Subkey and value names compare without regard
// to case, as registry names do.
//
// A file whose subkeys or values are spelt in several ways ("common" and
// "Common") reads as one subkey. Where two spellings hold the same value, the
// spelling that sorts first (capitals before small letters) wins: that is the
// one earlier versions read and wrote, so the player keeps what they saw. The
// next save keeps only that spelling.
//
// The INI file is read line by line (IniLines: nothing it does not understand
// is lost) and written by the store itself, atomically, under a lock that it
// waits for only a short, bounded time: a stale or stray lock can never
// freeze the game, and a lock that cannot even be made fails at once. The
// first save of a run that changes the file keeps the file before it as
// "<file>.bak".
#include "platform/settings/IniLines.h"
#include "platform/system/SafeFile.h"
#include <QString>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QLockFile;
class QObject;

namespace quirlo {

// Why the last save failed, for a message in the player's language.
struct SaveError {
    enum Kind {
        None,
        Locked,        // the lock beside the file stayed taken (path: the lock)
        LockHeld,      // a running program holds the lock (path: the lock; detail: which)
        NotAFolder,    // a part of the folder path is a file (path: that part)
        IsAFolder,     // the settings file is a folder
        Missing,       // the file or its folder is gone (a dangling link)
        NoPermission,
        NoSpace,
        ReadOnly,      // read-only file system
        NotAFile,      // a pipe, a device or a socket where the file should be (what: which)
        TooLarge,      // far larger than any settings file
        Other,
    };
    Kind kind = None;
    QString file;      // the settings file (or registry key)
    QString path;      // the file or folder the trouble is with
    QString detail;    // the system's own words, English
    int error = 0;     // the system's error number, when there was one
    FileKind what = FileKind::Missing;   // NotAFile: what is there instead
};

// The kind of trouble a system error number means for a save.
SaveError::Kind saveErrorKind(int err);

class SettingsStore {
public:
    // The store of the current user (organisation "Zintar", application "Quirlo").
    // It may be made on another thread than the one that then uses it.
    SettingsStore();
    // A store in an INI file of its own, for tests.
    explicit SettingsStore(const QString &iniFile);
    // Writes what is still pending, unless the last save failed.
    ~SettingsStore();
    SettingsStore(const SettingsStore &) = delete;
    SettingsStore &operator=(const SettingsStore &) = delete;

    // Missing subkey or value: the default.
    QString readText(const QString &subkey, const QString &name, const QString &def) const;
    // Missing, or not a decimal integer that fits 32 bits: the default.
    int readInteger(const QString &subkey, const QString &name, int def) const;
    // The integer with default 1 or 0; any nonzero number is true.
    bool readBool(const QString &subkey, const QString &name, bool def) const;

    // Creates the subkey when missing; keeps the spelling of a name that is already there.
    void writeText(const QString &subkey, const QString &name, const QString &value);
    void writeInteger(const QString &subkey, const QString &name, int value);
    void writeBool(const QString &subkey, const QString &name, bool value);

    // Writes pending changes out, merged into what is on disk now; false when
    // the store could not be written (then lastError() says why and the
    // changes stay pending). Waits at most a few seconds for a lock.
    bool sync();
    // Reads the file again as it is now (another running copy may have
    // saved); this run's unsaved writes stay on top.
    void refresh();
    // Under the lock, with the file as it is now read in, runs `change`
    // (which reads and writes through this store), then saves. For a change
    // that must be made to the newest values, as a best time to the newest
    // list.
    bool update(const std::function<void()> &change);

    const SaveError &lastError() const { return error_; }
    // Why the file could not be read at start (kind None when it could, or
    // when there was none yet). Then the store shows the defaults and never
    // writes over or through what is there: every save fails with this.
    const SaveError &loadError() const { return loadError_; }
    // The reason in plain English, naming the file.
    QString errorString() const;
    // The file the settings live in (or the registry key).
    QString fileName() const { return file_; }

    // Earlier versions read through temporary folders "Quirlo-XXXXXX" that
    // a killed run left behind; removes those of this user in `tempPath`
    // that hold nothing but their two files. Returns how many went.
    static int removeOldTempFolders(const QString &tempPath);

    // How long a save waits for the lock, and from what age a lock that no
    // running program is known to hold counts as left behind (milliseconds).
    static constexpr int kLockWaitMs = 3000;
    static constexpr int kStaleLockMs = 1000;
    // Far above any real settings file; /dev/zero behind a link is refused anyway.
    static constexpr qint64 kMaxFileBytes = 256LL << 20;

private:
    bool save(const std::function<void()> &change);
    bool saveIni(const std::function<void()> &change);
    bool saveNative();
    bool lockFile(QLockFile &lock, const QString &lockPath);
    void removeOldTempFiles() const;
    bool fail(SaveError::Kind kind, const QString &path, const QString &detail, int error = 0);
    bool failRead(const FileRead &r);
    void scheduleSync();
    void load();

    QString file_;
    bool iniFile_ = true;            // false: the native registry, through QSettings
    IniLines lines_;                 // what reads see: the file, and the writes since on top
    QByteArray read_;                // the file's bytes that lines_ was read from
    std::vector<std::pair<QString, std::pair<QString, QString>>> pending_; // writes since the last save
    bool lastSaveFailed_ = false;
    bool syncScheduled_ = false;
    bool cleaned_ = false;           // leftovers beside the file removed this run
    bool backedUp_ = false;          // the file before this run's first change is in .bak
    SaveError error_;
    SaveError loadError_;
    std::unique_ptr<QObject> guard_; // context of the deferred save
};

} // namespace quirlo
