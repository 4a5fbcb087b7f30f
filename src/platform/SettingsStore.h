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
// The INI file is written by the store itself, atomically, under a lock that
// it waits for only a short, bounded time: a stale or stray lock can never
// freeze the game.
#include <QMap>
#include <QString>
#include <QVariant>
#include <memory>
#include <utility>
#include <vector>

class QObject;

namespace quirlo {

// Why the last save failed, for a message in the player's language.
struct SaveError {
    enum Kind {
        None,
        Locked,        // the lock beside the file stayed taken (path: the lock)
        NotAFolder,    // a part of the folder path is a file (path: that part)
        IsAFolder,     // the settings file is a folder
        Missing,       // the file or its folder is gone (a dangling link)
        NoPermission,
        NoSpace,
        ReadOnly,      // read-only file system
        Other,
    };
    Kind kind = None;
    QString file;      // the settings file (or registry key)
    QString path;      // the file or folder the trouble is with
    QString detail;    // the system's own words, English
};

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
    const SaveError &lastError() const { return error_; }
    // The reason in plain English, naming the file.
    QString errorString() const;
    // The file the settings live in (or the registry key).
    QString fileName() const { return file_; }

    // How long a save waits for the lock, and from what age a lock that no
    // running save holds counts as left behind (milliseconds).
    static constexpr int kLockWaitMs = 3000;
    static constexpr int kStaleLockMs = 1000;

    struct Model {
        QMap<QString, QString> groups;                        // folded subkey -> spelling kept
        QMap<QString, std::pair<QString, QVariant>> values;   // folded "subkey/name" -> (name spelling, value)
        std::vector<std::pair<QString, QVariant>> foreign;    // keys outside V1, kept as found
        // overwrite false: an existing value (in any spelling) is kept.
        void set(const QString &subkey, const QString &name, const QVariant &value, bool overwrite = true);
    };

private:
    // False when the file is there but cannot be read.
    bool readBackend(Model *out) const;
    bool saveIni();
    bool saveNative();
    Model withPending(Model m) const;
    bool fail(SaveError::Kind kind, const QString &path, const QString &detail);
    void scheduleSync();

    QString file_;
    bool iniFile_ = true;            // false: the native registry, written through QSettings
    Model model_;                    // what reads see
    std::vector<std::pair<QString, std::pair<QString, QString>>> pending_; // writes since the last save
    bool lastSaveFailed_ = false;
    bool syncScheduled_ = false;
    SaveError error_;
    std::unique_ptr<QObject> guard_; // context of the deferred save
};

} // namespace quirlo
