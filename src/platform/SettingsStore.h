#pragma once
// The per-user settings store: text values under the key
// Software\Zintar\Quirlo\V1 (the registry on Windows, an INI file under the
// XDG config folder elsewhere). Subkey and value names compare without regard
// to case, as registry names do.
#include <QString>
#include <memory>

class QSettings;

namespace quirlo {

class SettingsStore {
public:
    // The store of the current user (organisation "Zintar", application "Quirlo").
    SettingsStore();
    // A store in an INI file of its own, for tests.
    explicit SettingsStore(const QString &iniFile);
    ~SettingsStore();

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

    // Writes pending changes out; false when the store could not be written.
    bool sync();

private:
    QString findGroup(const QString &subkey) const;
    QString findKey(const QString &group, const QString &name) const;
    std::unique_ptr<QSettings> s_;
};

} // namespace quirlo
