#include "platform/SettingsStore.h"

#include <QSettings>
#include <QStringList>
#include <QVariant>
#include <limits>

namespace quirlo {

namespace {

const QString kRoot = QStringLiteral("V1");

QString findNoCase(const QStringList &names, const QString &wanted)
{
    for (const QString &n : names)
        if (n.compare(wanted, Qt::CaseInsensitive) == 0)
            return n;
    return wanted;
}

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

SettingsStore::SettingsStore()
    : s_(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                     QStringLiteral("Zintar"), QStringLiteral("Quirlo")))
{
}

SettingsStore::SettingsStore(const QString &iniFile)
    : s_(std::make_unique<QSettings>(iniFile, QSettings::IniFormat))
{
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::findGroup(const QString &subkey) const
{
    s_->beginGroup(kRoot);
    const QStringList groups = s_->childGroups();
    s_->endGroup();
    return findNoCase(groups, subkey);
}

QString SettingsStore::findKey(const QString &group, const QString &name) const
{
    s_->beginGroup(kRoot + u'/' + group);
    const QStringList keys = s_->childKeys();
    s_->endGroup();
    return findNoCase(keys, name);
}

QString SettingsStore::readText(const QString &subkey, const QString &name, const QString &def) const
{
    const QString group = findGroup(subkey);
    const QVariant v = s_->value(kRoot + u'/' + group + u'/' + findKey(group, name));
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
    const QString group = findGroup(subkey);
    s_->setValue(kRoot + u'/' + group + u'/' + findKey(group, name), value);
}

void SettingsStore::writeInteger(const QString &subkey, const QString &name, int value)
{
    writeText(subkey, name, QString::number(value));
}

void SettingsStore::writeBool(const QString &subkey, const QString &name, bool value)
{
    writeText(subkey, name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool SettingsStore::sync()
{
    s_->sync();
    return s_->status() != QSettings::AccessError;
}

} // namespace quirlo
