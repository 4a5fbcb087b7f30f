#pragma once
// The text of the settings file's keys and values, shared by its reader and
// writer: line ends, strict UTF-8, QSettings' key escapes, and the folded
// spelling of a key with its hash.
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace quirlo::initext {

enum Eol : quint8 { NoEol = 0, Lf = 1, CrLf = 2, Cr = 3 };

const char *eolText(quint8 eol);
// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isUtf8(QByteArrayView b);
bool isSpace(char c);
// "%41" for 'A', "%U00E4" for 'ä', '\' for '/', as QSettings spelt keys.
QString unescapedKey(QByteArrayView key);
// A key as the file spells it: the common plain one read straight.
QString keyText(QByteArrayView raw);
// No empty parts, no slash at either end: "V1//common/" is "V1/common".
QString normalisedKey(const QString &key);
QString folded(const QString &group, const QString &name);
// FNV-1a over UTF-16 units: the index holds hashes of folded keys, not the
// keys, so a file of a million values costs no string per value.
struct KeyHash {
    quint64 h = 1469598103934665603ULL;
    void add(char16_t c)
    {
        h ^= c;
        h *= 1099511628211ULL;
    }
};
quint64 hashOf(QStringView folded);

} // namespace quirlo::initext
