/*
 * Reads and writes single INI keys and values in the QSettings manner, and supplies the helpers
 * that IniLines' parsing uses: strict UTF-8 checks, key unescaping and normalising, case folding
 * and hashing. A value line's bytes pass through valueText, which runs unescapeValue and then
 * typedText, to become text or nullopt. escapedValue and escapedKey produce the bytes to write,
 * choosing escapes that unescapeValue and unescapedKey turn back into the same text. hashOf hashes
 * each character of a folded "group/name", the same per-character feed that parseLine's fast path
 * gives KeyHash, so both kinds of key land on the same index entry.
 */
#include "platform/settings/IniLines.h"
#include "platform/settings/IniText.h"

#include <QStringList>
#include <algorithm>
#include <cctype>
#include <cstring>

// Escaping and unescaping as QSettings did it, so files of either kind read the same.

namespace quirlo {

namespace initext {


const char *eolText(quint8 eol)
{
    // The eol codes are those IniLines stores per line; NoEol and any unknown code give "", so the
    // last line of a file without a final newline is written back without one.
    switch (eol) {
    case Lf: return "\n";
    case CrLf: return "\r\n";
    case Cr: return "\r";
    default: return "";
    }
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isUtf8(QByteArrayView b)
{
    const auto *p = reinterpret_cast<const unsigned char *>(b.data());
    const auto *end = p + b.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int n;
        unsigned cp;
        // Leads C0 and C1 could only start overlong two-byte forms, so they fall to the final else
        // with other bytes that cannot lead a sequence.
        if (c >= 0xC2 && c <= 0xDF) { n = 1; cp = c & 0x1F; }
        else if (c >= 0xE0 && c <= 0xEF) { n = 2; cp = c & 0x0F; }
        else if (c >= 0xF0 && c <= 0xF4) { n = 3; cp = c & 0x07; }
        else return false;
        // The lead needs n more bytes, so fewer than n + 1 bytes left is a cut-off sequence; for
        // example a lone E4 at the end has n = 2 and end - p = 1.
        if (end - p <= n)
            return false;
        for (int i = 1; i <= n; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        // Rejects three-byte forms below U+0800 or inside the surrogate range, and four-byte forms
        // below U+10000 or above U+10FFFF (possible with lead F4).
        if ((n == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        p += n + 1;
    }
    return true;
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t';
}

// "%41" for 'A', "%U00E4" for 'ä', '\' for '/', as QSettings spelt keys.
QString unescapedKey(QByteArrayView key)
{
    const QString decoded = QString::fromUtf8(key);
    const qsizetype size = decoded.size();
    QString result;
    result.reserve(size);
    qsizetype i = 0;
    while (i < size) {
        char16_t ch = decoded.at(i).unicode();
        if (ch == u'\\') {
            result += u'/';
            ++i;
            continue;
        }
        // A '%' as the last character is literal; this check also keeps decoded.at(i + 1) below in
        // range.
        if (ch != u'%' || i == size - 1) {
            result += QChar(ch);
            ++i;
            continue;
        }
        int numDigits = 2;
        qsizetype firstDigitPos = i + 1;
        if (decoded.at(i + 1) == u'U') {
            ++firstDigitPos;
            numDigits = 4;
        }
        // Too few characters for the digits, or digits that fail to parse, leave the '%' literal
        // and go on from the next character; for example "%4" stays "%4".
        if (firstDigitPos + numDigits > size) {
            result += u'%';
            ++i;
            continue;
        }
        bool ok = false;
        ch = QStringView(decoded).sliced(firstDigitPos, numDigits).toUShort(&ok, 16);
        if (!ok) {
            result += u'%';
            ++i;
            continue;
        }
        result += QChar(ch);
        i = firstDigitPos + numDigits;
    }
    return result;
}

// A key as the file spells it: the common plain one read straight.
QString keyText(QByteArrayView raw)
{
    for (const char c : raw) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
              c == '.' || c == '\\'))
            return unescapedKey(raw);
    }
    // All bytes here are ASCII, so Latin-1 decoding gives the same text as the full unescape
    // would, minus its work; '%' is not in the set, so "%41" takes the slow path.
    QString out = QString::fromLatin1(raw);
    out.replace(u'\\', u'/');
    return out;
}

// No empty parts, no slash at either end: "V1//common/" is "V1/common".
QString normalisedKey(const QString &key)
{
    if (!key.startsWith(u'/') && !key.endsWith(u'/') && !key.contains(QLatin1String("//")))
        return key;
    QString out;
    out.reserve(key.size());
    // Skipping a slash at the start or after another slash drops empty parts; for example
    // "/V1//common/" becomes "V1/common" after the final chop.
    for (const QChar c : key) {
        if (c == u'/' && (out.isEmpty() || out.endsWith(u'/')))
            continue;
        out += c;
    }
    if (out.endsWith(u'/'))
        out.chop(1);
    return out;
}

QString folded(const QString &group, const QString &name)
{
    // An empty group still yields a leading slash, "/best" for a key in [V1] itself, which is what
    // parseLine's fast path hashes for a key without a backslash.
    return group.toCaseFolded() + u'/' + name.toCaseFolded();
}




quint64 hashOf(QStringView folded)
{
    KeyHash k;
    for (const QChar c : folded)
        k.add(c.unicode());
    return k.h;
}

} // namespace initext

using namespace initext;

namespace {

const char kHexDigits[] = "0123456789ABCDEF";

// One value as QSettings unescaped it; returns true for a list (unquoted commas).
bool unescapeValue(QByteArrayView str, QString &text, QStringList &list)
{
    static const char escapeCodes[][2] = {{'a', '\a'}, {'b', '\b'},  {'f', '\f'}, {'n', '\n'},
                                          {'r', '\r'}, {'t', '\t'},  {'v', '\v'}, {'"', '"'},
                                          {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
    bool isList = false;
    bool inQuotes = false;
    bool quoted = false;
    qsizetype i = 0;
    const qsizetype n = str.size();
    // chopLimit protects the text made by escapes or quotes: only trailing spaces and tabs typed
    // plainly after it are chopped, so "\t" or a quoted " " survive.
    auto chopSpaces = [&](qsizetype limit) {
        qsizetype k = text.size();
        while (k > limit && (text.at(k - 1) == u' ' || text.at(k - 1) == u'\t'))
            --k;
        text.truncate(k);
    };
    auto skipSpaces = [&] {
        while (i < n && (str[i] == ' ' || str[i] == '\t'))
            ++i;
    };
    // Trace "  a , \"b \",c" followed by a tab: "a " is chopped to "a"; the quoted "b " keeps its
    // space; the last item "c" loses its tab; the result is a three-item list.
    skipSpaces();
    qsizetype chopLimit = 0;
    while (i < n) {
        const char c = str[i];
        if (c == '\\') {
            ++i;
            // A backslash as the last byte ends the value with nothing added.
            if (i >= n)
                break;
            const char e = str[i++];
            bool named = false;
            for (const auto &code : escapeCodes) {
                if (e == code[0]) {
                    text += QLatin1Char(code[1]);
                    named = true;
                    break;
                }
            }
            if (named) {
                chopLimit = text.size();
                continue;
            }
            if (e == 'x' || (e >= '0' && e <= '7')) {
                const bool hex = e == 'x';
                char16_t value = hex ? 0 : char16_t(e - '0');
                if (hex && i >= n)
                    break;
                if (hex && !std::isxdigit(static_cast<unsigned char>(str[i]))) {
                    chopLimit = text.size();   // a bare "\x" is dropped
                    continue;
                }
                // Digits are taken with no bound on their count, so a long run overflows char16_t
                // and keeps only its low bits; this is why escapedValue escapes a hex digit that
                // follows its own numeric escapes.
                while (i < n) {
                    const char d = str[i];
                    if (hex && std::isxdigit(static_cast<unsigned char>(d)))
                        value = char16_t((value << 4) + (std::isdigit(static_cast<unsigned char>(d))
                                                             ? d - '0'
                                                             : (std::toupper(static_cast<unsigned char>(d)) - 'A' + 10)));
                    else if (!hex && d >= '0' && d <= '7')
                        value = char16_t((value << 3) + (d - '0'));
                    else
                        break;
                    ++i;
                }
                text += QChar(value);
                chopLimit = text.size();
                continue;
            }
            // Any other escaped character is dropped.
            chopLimit = text.size();
            continue;
        }
        if (c == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes) {
                skipSpaces();
                chopLimit = text.size();
            }
            continue;
        }
        if (c == ',' && !inQuotes) {
            if (!quoted)
                chopSpaces(chopLimit);
            if (!isList) {
                isList = true;
                list.clear();
            }
            list.append(text);
            text.clear();
            quoted = false;
            ++i;
            skipSpaces();
            chopLimit = 0;
            continue;
        }
        qsizetype j = i + 1;
        // The run stops at the next backslash, quote or comma; a comma inside quotes is the run's
        // first byte and so is copied as plain text.
        while (j < n && str[j] != '\\' && str[j] != '"' && str[j] != ',')
            ++j;
        text += QString::fromUtf8(str.sliced(i, j - i));
        i = j;
    }
    if (!quoted)
        chopSpaces(chopLimit);
    if (isList)
        list.append(text);
    return isList;
}

// A stored text as QSettings typed it: "@@x" is "@x"; "@ByteArray(x)" is x;
// other "@Kind(...)" values are objects, not text, and are never decoded.
std::optional<QString> typedText(const QString &s)
{
    if (!s.startsWith(u'@'))
        return s;
    if (s.endsWith(u')')) {
        // The inner text goes back to bytes one per character and is decoded as UTF-8; 11 and 8
        // are the lengths of the "@ByteArray(" and "@String(" prefixes.
        if (s.startsWith(QLatin1String("@ByteArray(")))
            return QString::fromUtf8(QStringView(s).sliced(11).chopped(1).toLatin1());
        if (s.startsWith(QLatin1String("@String(")))
            return QStringView(s).sliced(8).chopped(1).toString();
        for (const char *kind : {"@Variant(", "@DateTime(", "@Rect(", "@Size(", "@Point("})
            if (s.startsWith(QLatin1String(kind)))
                return std::nullopt;
        if (s == QLatin1String("@Invalid()"))
            return std::nullopt;
    }
    // Any other value starting with '@', such as "@foo" or an unknown "@Kind(...)", is returned as
    // it stands.
    if (s.startsWith(QLatin1String("@@")))
        return s.mid(1);
    return s;
}

} // namespace

std::optional<QString> IniLines::valueText(QByteArrayView raw)
{
    QString text;
    QStringList list;
    if (!unescapeValue(raw, text, list))
        return typedText(text);
    // One item in object form makes the whole list not text; the others are joined with bare
    // commas, so "a, b" reads as "a,b".
    for (QString &item : list) {
        if (item.startsWith(u'@')) {
            if (!item.startsWith(QLatin1String("@@")))
                return std::nullopt;
            item.remove(0, 1);
        }
    }
    return list.join(u',');
}

QByteArray IniLines::escapedValue(const QString &value)
{
    // As QSettings typed texts: one with a NUL as "@String(...)", one
    // starting with '@' with the '@' doubled.
    const QString str = value.contains(QChar(0))    ? QStringLiteral("@String(") + value + u')'
                        : value.startsWith(u'@') ? u'@' + value
                                                 : value;
    QByteArray result;
    result.reserve(str.size() * 3 / 2 + 2);
    bool needsQuotes = false;
    bool escapeNextIfDigit = false;
    // Characters are buffered and encoded together so that the two UTF-16 halves of a surrogate
    // pair become one UTF-8 sequence.
    QString plain;   // characters passed through, encoded together
    auto flush = [&] {
        if (!plain.isEmpty()) {
            result += plain.toUtf8();
            plain.clear();
        }
    };
    for (const QChar qch : str) {
        const char16_t ch = qch.unicode();
        if (ch == u';' || ch == u',' || ch == u'=')
            needsQuotes = true;
        // After a numeric escape, a following hex digit would be read as part of it, so it is
        // escaped too, and escapeNextIfDigit stays set; a NUL then '1' becomes "\0\x31".
        if (escapeNextIfDigit && ch < 0x80 && std::isxdigit(int(ch))) {
            flush();
            result += "\\x" + QByteArray::number(ch, 16);
            continue;
        }
        escapeNextIfDigit = false;
        const char *named = nullptr;
        switch (ch) {
        case u'\0': named = "\\0"; escapeNextIfDigit = true; break;
        case u'\a': named = "\\a"; break;
        case u'\b': named = "\\b"; break;
        case u'\f': named = "\\f"; break;
        case u'\n': named = "\\n"; break;
        case u'\r': named = "\\r"; break;
        case u'\t': named = "\\t"; break;
        case u'\v': named = "\\v"; break;
        case u'"': named = "\\\""; break;
        case u'\\': named = "\\\\"; break;
        default: break;
        }
        if (named) {
            flush();
            result += named;
        } else if (ch <= 0x1F) {
            flush();
            // Control characters with no named escape become lowercase hex, 0x01 as "\x1".
            result += "\\x" + QByteArray::number(ch, 16);
            escapeNextIfDigit = true;
        } else {
            plain += qch;
        }
    }
    flush();
    // Quotes keep leading and trailing spaces, which the reader chops when unquoted, and shield
    // ';', ',' and '=' from being read as comment, list or key separator.
    if (needsQuotes || result.startsWith(' ') || result.endsWith(' ')) {
        result.prepend('"');
        result += '"';
    }
    return result;
}

QByteArray IniLines::escapedKey(const QString &key)
{
    QByteArray result;
    result.reserve(key.size() * 3 / 2);
    for (const QChar qch : key) {
        uint ch = qch.unicode();
        if (ch == '/') {
            result += '\\';
        } else if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' ||
                   ch == '-' || ch == '.') {
            result += char(ch);
        } else if (ch <= 0xFF) {
            result += '%';
            result += kHexDigits[ch / 16];
            result += kHexDigits[ch % 16];
        } else {
            result += "%U";
            char hex[4];
            for (int j = 3; j >= 0; --j) {
                hex[j] = kHexDigits[ch % 16];
                ch >>= 4;
            }
            result.append(hex, 4);
        }
    }
    return result;
}

} // namespace quirlo
