/*
 * Reads and edits a QSettings-style INI file in place, keeping every byte it does not change. The
 * constructor splits the bytes into lines with their terminators. parseLine finds group headers
 * and the key and value of each line naming a value under V1, either in a V1 group or spelt out in
 * full under [General], and finishIndex then leaves one sorted hash entry per folded key. text and
 * contains look keys up case-insensitively through that index, setText rewrites a value line or
 * inserts a new one in sorted place, foldSpellings gives each group one spelling and drops
 * shadowed lines, and bytes writes the lines back.
 */
#include "platform/IniLines.h"

#include <QStringList>
#include <algorithm>
#include <cctype>
#include <cstring>

namespace quirlo {

namespace {

// Upper-case digits for the %XX and %UXXXX escapes that escapedKey writes.
const char kHexDigits[] = "0123456789ABCDEF";

// How a line ended in the file; the last line may have none, and each line's terminator is written
// back as found.
enum Eol : quint8 { NoEol = 0, Lf = 1, CrLf = 2, Cr = 3 };

const char *eolText(quint8 eol)
{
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
        if (c >= 0xC2 && c <= 0xDF) { n = 1; cp = c & 0x1F; }
        else if (c >= 0xE0 && c <= 0xEF) { n = 2; cp = c & 0x0F; }
        else if (c >= 0xF0 && c <= 0xF4) { n = 3; cp = c & 0x07; }
        else return false;
        // The lead byte and its n continuation bytes must all lie before end.
        if (end - p <= n)
            return false;
        for (int i = 1; i <= n; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        // Rejects overlong forms: a three-byte sequence (n 2) must reach U+0800 and a four-byte
        // one U+10000, while two-byte overlongs are already excluded by the lead-byte range.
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
        // A '%' that comes last, lacks enough digits or has a non-hex digit stays a literal '%',
        // and scanning goes on from the next character: "%41b" gives "Ab", "%zz" stays "%zz".
        if (ch != u'%' || i == size - 1) {
            result += QChar(ch);
            ++i;
            continue;
        }
        int numDigits = 2;
        qsizetype firstDigitPos = i + 1;
        // %U takes four hex digits and a plain % two, so "%U00E4" and "%e4" both give 'ä'.
        if (decoded.at(i + 1) == u'U') {
            ++firstDigitPos;
            numDigits = 4;
        }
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
    // Only when every byte is a letter, digit, '_', '-', '.' or backslash is the key taken as
    // Latin-1 with backslashes turned into slashes; anything else, such as a '%', goes through the
    // full decoder.
    for (const char c : raw) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
              c == '.' || c == '\\'))
            return unescapedKey(raw);
    }
    QString out = QString::fromLatin1(raw);
    out.replace(u'\\', u'/');
    return out;
}

// No empty parts, no slash at either end: "V1//common/" is "V1/common".
QString normalisedKey(const QString &key)
{
    // An already clean key, the common case, is returned without building a copy.
    if (!key.startsWith(u'/') && !key.endsWith(u'/') && !key.contains(QLatin1String("//")))
        return key;
    QString out;
    out.reserve(key.size());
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
    // Lookups, the index and group spellings all compare this folded form, so "Sound/Volume" and
    // "SOUND/volume" are one key.
    return group.toCaseFolded() + u'/' + name.toCaseFolded();
}

// One value as QSettings unescaped it; returns true for a list (unquoted commas).
bool unescapeValue(QByteArrayView str, QString &text, QStringList &list)
{
    static const char escapeCodes[][2] = {{'a', '\a'}, {'b', '\b'},  {'f', '\f'}, {'n', '\n'},
                                          {'r', '\r'}, {'t', '\t'},  {'v', '\v'}, {'"', '"'},
                                          {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
    bool isList = false;
    bool inQuotes = false;
    // quoted marks an item that had a quoted part; such an item keeps its trailing spaces at the
    // comma or end.
    bool quoted = false;
    qsizetype i = 0;
    const qsizetype n = str.size();
    // Trims trailing spaces and tabs but never below limit, so characters produced by an escape or
    // a closed quote survive even when they are spaces.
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
    skipSpaces();
    qsizetype chopLimit = 0;
    // For example, `  a , "b" ,c` becomes the list a, b, c: the space after a is trimmed at the
    // comma, and the quoted b closes with the spaces after it skipped.
    while (i < n) {
        const char c = str[i];
        if (c == '\\') {
            ++i;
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
            // Octal starts from the digit already read and takes further octal digits, so "\101"
            // gives 'A'; hex needs at least one digit after x, so "\x41" also gives 'A'.
            if (e == 'x' || (e >= '0' && e <= '7')) {
                const bool hex = e == 'x';
                char16_t value = hex ? 0 : char16_t(e - '0');
                if (hex && i >= n)
                    break;
                if (hex && !std::isxdigit(static_cast<unsigned char>(str[i]))) {
                    chopLimit = text.size();   // a bare "\x" is dropped
                    continue;
                }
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
        // An unquoted comma turns the value into a list; the first comma clears list, so earlier
        // contents of the caller's list never leak in.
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
        // Plain text runs to the next backslash, quote or comma and is decoded from UTF-8 as one
        // piece.
        qsizetype j = i + 1;
        while (j < n && str[j] != '\\' && str[j] != '"' && str[j] != ',')
            ++j;
        text += QString::fromUtf8(str.sliced(i, j - i));
        i = j;
    }
    // The last piece is trimmed the same way and, for a list, appended as its final item.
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
        // The units inside @ByteArray( ) are taken back to bytes as Latin-1 and read as UTF-8.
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
    // A doubled '@' escapes a text that really starts with '@'; an '@' text of no known kind is
    // kept as written.
    if (s.startsWith(QLatin1String("@@")))
        return s.mid(1);
    return s;
}

} // namespace

// Gives the text a stored value stands for, or nothing when it stores an object; a list is joined
// with commas, so "a, b" reads as "a,b".
std::optional<QString> IniLines::valueText(QByteArrayView raw)
{
    QString text;
    QStringList list;
    if (!unescapeValue(raw, text, list))
        return typedText(text);
    for (QString &item : list) {
        // An item starting with a single '@' is a typed object, which makes the whole value
        // unreadable as text; '@@' loses its first '@'.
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
    // Any ';', ',' or '=' in the text quotes the whole value, as do leading or trailing spaces, so
    // a reader neither splits nor trims it.
    bool needsQuotes = false;
    bool escapeNextIfDigit = false;
    QString plain;   // characters passed through, encoded together
    // Runs of plain characters are UTF-8 encoded in one call and flushed before each escape, so
    // the order stays.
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
        // After \0 or a \x escape, a following hex digit is itself written as \x so it cannot run
        // into the escape: a NUL then '1' gives \0\x31.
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
            result += "\\x" + QByteArray::number(ch, 16);
            escapeNextIfDigit = true;
        } else {
            plain += qch;
        }
    }
    flush();
    if (needsQuotes || result.startsWith(' ') || result.endsWith(' ')) {
        result.prepend('"');
        result += '"';
    }
    return result;
}

// '/' becomes a backslash; letters, digits, '_', '-' and '.' stay; other characters up to U+00FF
// become %XX and higher ones %UXXXX. So "a b/ä" becomes "a%20b\%E4".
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

IniLines::IniLines(QByteArray bytes)
    : raw_(std::move(bytes))
{
    const char *d = raw_.constData();
    const qsizetype n = raw_.size();
    // Reserves a guess of one line per 40 bytes; it only saves reallocations.
    lines_.reserve(size_t(n / 40 + 1));
    qsizetype pos = 0;
    while (pos < n) {
        const void *nl = std::memchr(d + pos, '\n', size_t(n - pos));
        const qsizetype lf = nl ? static_cast<const char *>(nl) - d : n;
        // A CR is looked for only before the next LF. A CR directly before the LF makes a CRLF
        // line, and an earlier CR ends a line of its own: "a\rb\n" gives "a" (CR) and "b" (LF).
        const void *cr = std::memchr(d + pos, '\r', size_t(lf - pos));
        Line l;
        l.start = pos;
        if (cr) {
            const qsizetype at = static_cast<const char *>(cr) - d;
            l.length = int(at - pos);
            l.eol = (at + 1 == lf) ? CrLf : Cr;
            pos = at + (l.eol == CrLf ? 2 : 1);
        } else {
            l.length = int(lf - pos);
            l.eol = nl ? Lf : NoEol;
            // A final line with no terminator is NoEol and pos passes n; a file ending in a
            // terminator gets no empty last line, so bytes gives back the same bytes.
            pos = lf + 1;
        }
        lines_.push_back(l);
    }
    // Each line starts in the group of the line above; parseLine moves a header line to its new
    // group, and that group carries on down.
    int section = -1;
    for (int i = 0; i < int(lines_.size()); ++i) {
        lines_[size_t(i)].section = section;
        parseLine(i);
        section = lines_[size_t(i)].section;
    }
    // The index is built only once all lines are parsed, so repeats anywhere in the file resolve
    // together.
    finishIndex();
}

// Sorted by hash, one entry per hash: where a key is in the file more than
// once, the line read is the one QSettings read.
void IniLines::finishIndex()
{
    // stable_sort keeps lines with equal hashes in file order, which the later-line-wins rule
    // below relies on.
    std::stable_sort(index_.begin(), index_.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    size_t out = 0;
    for (size_t i = 0; i < index_.size();) {
        size_t j = i + 1;
        while (j < index_.size() && index_[j].first == index_[i].first)
            ++j;
        if (j - i == 1) {
            index_[out++] = index_[i];
            i = j;
            continue;
        }
        // Several lines share the hash: the same key in several spellings
        // or lines, or (hardly ever) different keys.
        std::vector<std::pair<QString, int>> winners;   // folded key -> line
        for (size_t k = i; k < j; ++k) {
            const int line = index_[k].second;
            const auto key = lineKey(line);
            if (!key)
                continue;
            const QString f = folded(key->first, key->second);
            auto w = std::find_if(winners.begin(), winners.end(), [&](const auto &e) { return e.first == f; });
            if (w == winners.end()) {
                winners.emplace_back(f, line);
                continue;
            }
            mixed_ = true;
            // Of two spellings the one that sorts first wins (capitals
            // first); of two lines in one spelling the later.
            const auto other = lineKey(w->second);
            // Compared case-sensitively by code unit, so "Sound/x" beats "sound/x"; an equal
            // spelling also replaces the winner, so among repeats the last line in the file is
            // kept.
            if (QString::compare(key->first + u'/' + key->second, other->first + u'/' + other->second) <= 0)
                w->second = line;
        }
        // The first folded key keeps the index entry, and other keys sharing its hash go to
        // collisions_, which find searches one by one. Losing lines of the same key are left out
        // and never read.
        if (!winners.empty())
            index_[out++] = {index_[i].first, winners.front().second};
        for (size_t w = 1; w < winners.size(); ++w)
            collisions_.push_back(winners[w].second);
        i = j;
    }
    index_.resize(out);
}

QByteArrayView IniLines::lineBytes(const Line &l) const
{
    // An edited or added line reads from own_, the rest straight from the file's bytes.
    if (l.own >= 0)
        return QByteArrayView(own_[size_t(l.own)]);
    return QByteArrayView(raw_.constData() + l.start, l.length);
}

// Gives a line replacement text; later edits reuse its own_ slot, and length follows the new text.
void IniLines::setOwn(Line &l, QByteArray text)
{
    l.length = int(text.size());
    if (l.own < 0) {
        l.own = int(own_.size());
        own_.push_back(std::move(text));
    } else {
        own_[size_t(l.own)] = std::move(text);
    }
}

namespace {

// FNV-1a over UTF-16 units: the index holds hashes of folded keys, not the
// keys, so a file of a million values costs no string per value.
struct KeyHash {
    // The 64-bit FNV-1a starting value and multiplier; each unit is XORed in before the multiply.
    quint64 h = 1469598103934665603ULL;
    void add(char16_t c)
    {
        h ^= c;
        h *= 1099511628211ULL;
    }
};

quint64 hashOf(QStringView folded)
{
    KeyHash k;
    for (const QChar c : folded)
        k.add(c.unicode());
    return k.h;
}

bool isPlainKeyChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.' || c == '\\';
}

} // namespace

void IniLines::parseLine(int index)
{
    Line &l = lines_[size_t(index)];
    const QByteArrayView v = lineBytes(l);
    qsizetype p = 0;
    // Three marker bytes at the very start of the file are skipped, so the first key is not read
    // with them in front.
    if (index == 0 && v.startsWith("\xef\xbb\xbf"))
        p = 3;
    while (p < v.size() && isSpace(v[p]))
        ++p;
    // Blank or space-only lines stay out of the index.
    if (p == v.size())
        return;
    if (v[p] == '[') {
        const qsizetype close = v.indexOf(']', p);
        // A header that never closes opens no group: the lines below stay
        // where they were.
        if (close < 0)
            return;
        const QByteArrayView name = v.sliced(p + 1, close - p - 1).trimmed();
        Section s;
        if (!isUtf8(name)) {
            s.prefix = QStringLiteral("\x01");   // a foreign group no key can name
        } else if (name.compare("general", Qt::CaseInsensitive) == 0) {
            s.prefix.clear();
        } else {
            // %General names a real group called General, as QSettings escaped it.
            QString key = name.compare("%general", Qt::CaseInsensitive) == 0 ? QStringLiteral("General")
                                                                              : unescapedKey(name);
            key = normalisedKey(key);
            s.prefix = key.isEmpty() ? QString() : key + u'/';
            // v1 marks any group under V1, and plainV1 only [V1] itself: the one group where new
            // values are written and keys may be hashed straight from bytes.
            s.v1 = s.prefix.startsWith(QLatin1String("V1/"), Qt::CaseInsensitive);
            s.plainV1 = s.prefix.compare(QLatin1String("V1/"), Qt::CaseInsensitive) == 0;
        }
        sections_.push_back(s);
        l.section = int(sections_.size()) - 1;
        return;
    }
    // Only V1 values are read: in a V1 group, or spelt out in full under [General].
    const Section *s = l.section >= 0 ? &sections_[size_t(l.section)] : nullptr;
    if (s && !s->v1 && !s->prefix.isEmpty())
        return;
    bool inQuotes = false;
    qsizetype eq = -1;
    qsizetype end = v.size();
    // The scan finds the first '=' outside quotes and cuts the value at a ';' outside quotes,
    // which starts a comment; a backslash hides the next byte from both tests.
    for (qsizetype j = p; j < v.size(); ++j) {
        const char c = v[j];
        if (c == '\\') {
            ++j;
        } else if (c == '"') {
            inQuotes = !inQuotes;
        } else if (c == '=') {
            if (!inQuotes && eq < 0)
                eq = j;
        } else if (c == ';' && !inQuotes) {
            end = j;
            break;
        }
    }
    // A line without '=', or with bytes that are not strict UTF-8, holds no value and is ignored.
    if (eq < 0 || !isUtf8(v))
        return;
    qsizetype keyEnd = eq;
    while (keyEnd > p && isSpace(v[keyEnd - 1]))
        --keyEnd;
    l.keyStart = int(p);
    // keyEnd is the '=' itself, not the trimmed key end; lineKey trims again, and the value is
    // read from the byte after it.
    l.keyEnd = int(eq);
    l.valueEnd = int(end);
    const QByteArrayView raw = v.sliced(p, keyEnd - p);

    // The common case, a plain key in [V1]: hashed straight from its bytes.
    bool plain = s && s->plainV1 && !raw.isEmpty() && raw.front() != '\\' && raw.back() != '\\' &&
                 !raw.contains("\\\\");
    for (qsizetype j = 0; plain && j < raw.size(); ++j)
        plain = isPlainKeyChar(raw[j]);
    // Hashes the same units hashOf(folded(group, name)) would: ASCII letters lowered, backslashes
    // as '/', and a leading '/' when there is no group. So "Music\On" hashes as "music/on" and
    // "Volume" as "/volume".
    if (plain) {
        const qsizetype slash = raw.indexOf('\\');
        const QByteArrayView group = slash < 0 ? QByteArrayView() : raw.first(slash);
        KeyHash k;
        if (slash < 0)
            k.add(u'/');
        for (const char c : raw)
            k.add(c == '\\' ? u'/' : char16_t((c >= 'A' && c <= 'Z') ? c + 32 : c));
        // fromRawData wraps the bytes without copying, so a group already seen costs no
        // allocation.
        if (!rawGroups_.contains(QByteArray::fromRawData(group.data(), group.size())))
            noteGroup(group.toByteArray(), QString::fromLatin1(group));
        addValue(index, k.h);
        return;
    }
    const auto key = lineKey(index);
    if (!key) {
        // A key that does not resolve under V1/ marks the line as holding no value, so later
        // passes skip it.
        l.keyEnd = l.valueEnd = -1;
        return;
    }
    noteGroup(key->first.toUtf8(), key->first);
    addValue(index, hashOf(folded(key->first, key->second)));
}

// The subkey and name of a value line, spelt as in the file.
std::optional<std::pair<QString, QString>> IniLines::lineKey(int index) const
{
    const Line &l = lines_[size_t(index)];
    if (l.keyEnd < 0 || l.removed)
        return std::nullopt;
    const QByteArrayView v = lineBytes(l);
    qsizetype keyEnd = l.keyEnd;
    while (keyEnd > l.keyStart && isSpace(v[keyEnd - 1]))
        --keyEnd;
    const Section *s = l.section >= 0 ? &sections_[size_t(l.section)] : nullptr;
    // The group prefix and the key are joined and normalised before the V1/ test: under [General],
    // "V1\Music\On" gives ("Music", "On"), and in [V1], "Volume" gives ("", "Volume").
    const QString full = normalisedKey((s ? s->prefix : QString()) + keyText(v.sliced(l.keyStart, keyEnd - l.keyStart)));
    if (!full.startsWith(QLatin1String("V1/"), Qt::CaseInsensitive))
        return std::nullopt;
    const QString key = full.mid(3);
    // Only the first slash splits, so deeper paths stay in the name.
    const qsizetype slash = key.indexOf(u'/');
    if (slash < 0)
        return std::pair{QString(), key};
    return std::pair{key.left(slash), key.mid(slash + 1)};
}

void IniLines::noteGroup(const QByteArray &raw, const QString &group)
{
    // rawGroups_ skips spellings already seen byte for byte. When two spellings of one folded
    // group differ, mixed_ is set and the one that sorts first by code unit is kept for setText
    // and foldSpellings.
    if (rawGroups_.contains(raw))
        return;
    rawGroups_.insert(raw);
    const QString fg = group.toCaseFolded();
    auto g = groups_.find(fg);
    if (g == groups_.end()) {
        groups_.insert(fg, group);
    } else if (*g != group) {
        mixed_ = true;
        if (QString::compare(group, *g) < 0)
            *g = group;
    }
}

void IniLines::addValue(int line, quint64 hash)
{
    index_.emplace_back(hash, line);
}

int IniLines::indexed(quint64 hash) const
{
    // A binary search, so index_ must stay sorted by hash; -1 when no entry has the hash.
    const auto it = std::lower_bound(index_.begin(), index_.end(), hash,
                                     [](const auto &e, quint64 h) { return e.first < h; });
    return it != index_.end() && it->first == hash ? it->second : -1;
}

int IniLines::find(const QString &subkey, const QString &name) const
{
    const QString key = folded(subkey, name);
    const auto matches = [&](int line) {
        const auto k = lineKey(line);
        return k && folded(k->first, k->second) == key;
    };
    // A hash hit is checked against the real key, since different keys can share a hash; keys kept
    // out of the index by a shared hash are then tried in collisions_.
    const int line = indexed(hashOf(key));
    if (line >= 0 && matches(line))
        return line;
    for (const int line : collisions_)
        if (matches(line))
            return line;
    return -1;
}

std::optional<QString> IniLines::text(const QString &subkey, const QString &name) const
{
    const int line = find(subkey, name);
    if (line < 0)
        return std::nullopt;
    const Line &l = lines_[size_t(line)];
    // The value is the bytes between '=' and the comment or line end, so an inline ';' comment is
    // left out.
    return valueText(lineBytes(l).sliced(l.keyEnd + 1, l.valueEnd - l.keyEnd - 1));
}

bool IniLines::contains(const QString &subkey, const QString &name) const
{
    return find(subkey, name) >= 0;
}

QByteArray IniLines::eolBytes(int nearLine) const
{
    // Uses the terminator of the nearest line at or above nearLine that has one, and LF when none
    // does.
    for (int i = nearLine; i >= 0; --i)
        if (lines_[size_t(i)].eol != NoEol)
            return eolText(lines_[size_t(i)].eol);
    return "\n";
}

void IniLines::insertLines(int at, std::vector<Line> add)
{
    lines_.insert(lines_.begin() + at, add.begin(), add.end());
    const int n = int(add.size());
    // Moves stored line numbers past the inserted lines so they keep naming the same lines;
    // section numbers index sections_ and need no change.
    for (auto &e : index_)
        if (e.second >= at)
            e.second += n;
    for (int &line : collisions_)
        if (line >= at)
            line += n;
}

void IniLines::setText(const QString &subkey, const QString &name, const QString &value)
{
    const int found = find(subkey, name);
    const QByteArray escaped = escapedValue(value);
    if (found >= 0) {
        Line &l = lines_[size_t(found)];
        const QByteArrayView v = lineBytes(l);
        // An existing line keeps its key spelling, the '=' and anything after the value, such as a
        // comment; only the value bytes change.
        QByteArray line = v.first(l.keyEnd + 1).toByteArray() + escaped + v.sliced(l.valueEnd).toByteArray();
        l.valueEnd = l.keyEnd + 1 + int(escaped.size());
        setOwn(l, std::move(line));
        return;
    }
    // A subkey already there keeps its spelling.
    const QString group = groups_.value(subkey.toCaseFolded(), subkey);
    noteGroup(group.toUtf8(), group);
    const int at = insertAt(group, name);
    Line l;
    // The new line joins the group of the line before it; insertAt returns a place inside a [V1]
    // group or just after a new [V1] header.
    l.section = at > 0 ? lines_[size_t(at - 1)].section : -1;
    // Keys are written relative to [V1], so the group becomes part of the key: ("Music", "On") is
    // written as Music\On=...
    const QByteArray key = escapedKey(group.isEmpty() ? name : group + u'/' + name);
    setOwn(l, key + '=' + escaped);
    l.keyStart = 0;
    l.keyEnd = int(key.size());
    l.valueEnd = l.length;
    // A line after a CRLF line ends in CRLF, otherwise in LF; a previous last line without a
    // terminator gets one, so the two lines do not merge.
    l.eol = at > 0 && lines_[size_t(at - 1)].eol == CrLf ? CrLf : Lf;
    if (at > 0 && lines_[size_t(at - 1)].eol == NoEol)
        lines_[size_t(at - 1)].eol = l.eol;
    insertLines(at, {l});
    const quint64 h = hashOf(folded(group, name));
    // Since find failed, a hash already in the index belongs to another key, so the new line goes
    // to collisions_; otherwise it is inserted where the sorted order wants it.
    if (indexed(h) >= 0) {
        collisions_.push_back(at);
    } else {
        const auto it = std::lower_bound(index_.begin(), index_.end(), h,
                                         [](const auto &e, quint64 k) { return e.first < k; });
        index_.insert(it, {h, at});
    }
}

// The line a new value goes before: in the [V1] group that holds its subkey
// (else the last [V1]), after the values that sort before it. With no [V1]
// group a new one is opened at the end.
int IniLines::insertAt(const QString &group, const QString &name)
{
    const QString key = group.isEmpty() ? name : group + u'/' + name;
    const QString foldedGroup = group.toCaseFolded();
    int section = -1;
    // Searches backwards for the last value line in a [V1] group whose group matches
    // case-insensitively.
    for (int i = int(lines_.size()) - 1; i >= 0 && section < 0; --i) {
        const Line &l = lines_[size_t(i)];
        if (l.section < 0 || !sections_[size_t(l.section)].plainV1 || l.keyEnd < 0 || l.removed)
            continue;
        const auto k = lineKey(i);
        if (k && k->first.toCaseFolded() == foldedGroup)
            section = l.section;
    }
    // Otherwise the last [V1] group takes the value.
    if (section < 0)
        for (int s = int(sections_.size()) - 1; s >= 0 && section < 0; --s)
            if (sections_[size_t(s)].plainV1)
                section = s;
    if (section < 0) {
        // "[V1]" at the end, after a blank line as QSettings spaced groups.
        int at = int(lines_.size());
        // Lines removed by foldSpellings are skipped, so the new group follows the last line still
        // written.
        while (at > 0 && lines_[size_t(at - 1)].removed)
            --at;
        const QByteArray eol = at > 0 ? eolBytes(at - 1) : QByteArray("\n");
        const quint8 kind = eol == "\r\n" ? CrLf : Lf;
        if (at > 0 && lines_[size_t(at - 1)].eol == NoEol)
            lines_[size_t(at - 1)].eol = kind;
        std::vector<Line> add;
        if (at > 0 && !lineBytes(lines_[size_t(at - 1)]).trimmed().isEmpty()) {
            Line blank;
            setOwn(blank, QByteArray());
            blank.eol = kind;
            blank.section = lines_[size_t(at - 1)].section;
            add.push_back(blank);
        }
        Section s;
        s.prefix = QStringLiteral("V1/");
        s.v1 = s.plainV1 = true;
        sections_.push_back(s);
        Line header;
        setOwn(header, "[V1]");
        header.eol = kind;
        header.section = int(sections_.size()) - 1;
        add.push_back(header);
        const int added = int(add.size());
        insertLines(at, std::move(add));
        // The returned place is right after the new header, where setText puts the value.
        return at + added;
    }
    int first = 0;
    // first is the group's header line, since every line of a section follows its header.
    while (lines_[size_t(first)].section != section)
        ++first;
    int last = first;    // the last value line of the group
    for (int i = first + 1; i < int(lines_.size()) && lines_[size_t(i)].section == section; ++i) {
        const Line &l = lines_[size_t(i)];
        if (l.keyEnd < 0 || l.removed)
            continue;
        const auto k = lineKey(i);
        if (!k)
            continue;
        const QString other = k->first.isEmpty() ? k->second : k->first + u'/' + k->second;
        // Values are kept in case-sensitive order: with "a" and "c" in the group, "b" goes before
        // "c". A key sorting after all the others goes right after the last value line, ahead of
        // trailing blank or comment lines.
        if (QString::compare(other, key) > 0)
            return i;
        last = i;
    }
    return last + 1;
}

void IniLines::foldSpellings()
{
    // Runs only after differing spellings were seen. A surviving line in [V1] whose group is spelt
    // differently from the chosen spelling gets its key rewritten.
    if (!mixed_)
        return;
    mixed_ = false;
    for (int i = 0; i < int(lines_.size()); ++i) {
        Line &l = lines_[size_t(i)];
        const auto k = lineKey(i);
        if (!k)
            continue;
        if (find(k->first, k->second) != i) {
            l.removed = true;   // shadowed by another spelling: never read
            continue;
        }
        const QString spelling = groups_.value(k->first.toCaseFolded(), k->first);
        if (k->first == spelling || l.section < 0 || !sections_[size_t(l.section)].plainV1)
            continue;
        const QByteArray key = escapedKey(spelling.isEmpty() ? k->second : spelling + u'/' + k->second);
        const QByteArrayView old = lineBytes(l);
        // The new key replaces everything before '=', including leading spaces and any spaces
        // before '='; valueEnd moves by the change in length.
        QByteArray line = key + old.sliced(l.keyEnd).toByteArray();
        l.valueEnd += int(key.size()) - l.keyEnd;
        l.keyEnd = int(key.size());
        l.keyStart = 0;
        setOwn(l, std::move(line));
    }
}

QByteArray IniLines::bytes() const
{
    QByteArray out;
    out.reserve(raw_.size() + 256);
    for (const Line &l : lines_) {
        // Removed lines are left out and each other line is written with its own terminator, so an
        // unedited file comes back byte for byte.
        if (l.removed)
            continue;
        const QByteArrayView v = lineBytes(l);
        out.append(v.data(), v.size());
        out.append(eolText(l.eol));
    }
    return out;
}

} // namespace quirlo
