#include "platform/settings/IniLines.h"
#include "platform/settings/IniText.h"

#include <algorithm>
#include <cstring>

// Reading: each line parsed on its own, and an index of the V1 values by hash.

namespace quirlo {

using namespace initext;

IniLines::IniLines(QByteArray bytes)
    : raw_(std::move(bytes))
{
    const char *d = raw_.constData();
    const qsizetype n = raw_.size();
    lines_.reserve(size_t(n / 40 + 1));
    qsizetype pos = 0;
    while (pos < n) {
        const void *nl = std::memchr(d + pos, '\n', size_t(n - pos));
        const qsizetype lf = nl ? static_cast<const char *>(nl) - d : n;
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
            pos = lf + 1;
        }
        lines_.push_back(l);
    }
    int section = -1;
    for (int i = 0; i < int(lines_.size()); ++i) {
        lines_[size_t(i)].section = section;
        parseLine(i);
        section = lines_[size_t(i)].section;
    }
    finishIndex();
}

// Sorted by hash, one entry per hash: where a key is in the file more than
// once, the line read is the one QSettings read.
void IniLines::finishIndex()
{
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
            // A value wins over an empty copy of its key, so a stray empty
            // line never hides a best time. Else of two spellings the one
            // that sorts first wins (capitals first); of two lines in one
            // spelling the later.
            const bool empty = isEmptyValue(line);
            if (empty != isEmptyValue(w->second)) {
                if (!empty)
                    w->second = line;
                continue;
            }
            const auto other = lineKey(w->second);
            if (QString::compare(key->first + u'/' + key->second, other->first + u'/' + other->second) <= 0)
                w->second = line;
        }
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
    if (l.own >= 0)
        return QByteArrayView(own_[size_t(l.own)]);
    return QByteArrayView(raw_.constData() + l.start, l.length);
}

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

bool isStray(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u >= 0x7f;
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
    if (index == 0 && v.startsWith("\xef\xbb\xbf"))
        p = 3;
    while (p < v.size() && isSpace(v[p]))
        ++p;
    if (p == v.size())
        return;
    // Stray bytes before a group (a NUL, a second byte-order mark, bytes
    // that are no text) must not hide it: the group is read where it plainly
    // stands and the line keeps its bytes.
    qsizetype q = p;
    while (q < v.size() && isStray(v[q]))
        ++q;
    if (q > p && q < v.size() && v[q] == '[' && !v.sliced(q).contains('='))
        p = q;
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
            QString key = name.compare("%general", Qt::CaseInsensitive) == 0 ? QStringLiteral("General")
                                                                              : unescapedKey(name);
            key = normalisedKey(key);
            s.prefix = key.isEmpty() ? QString() : key + u'/';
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
    if (eq < 0 || !isUtf8(v))
        return;
    qsizetype keyEnd = eq;
    while (keyEnd > p && isSpace(v[keyEnd - 1]))
        --keyEnd;
    l.keyStart = int(p);
    l.keyEnd = int(eq);
    l.valueEnd = int(end);
    const QByteArrayView raw = v.sliced(p, keyEnd - p);

    // The common case, a plain key in [V1]: hashed straight from its bytes.
    bool plain = s && s->plainV1 && !raw.isEmpty() && raw.front() != '\\' && raw.back() != '\\' &&
                 !raw.contains("\\\\");
    for (qsizetype j = 0; plain && j < raw.size(); ++j)
        plain = isPlainKeyChar(raw[j]);
    if (plain) {
        const qsizetype slash = raw.indexOf('\\');
        const QByteArrayView group = slash < 0 ? QByteArrayView() : raw.first(slash);
        KeyHash k;
        if (slash < 0)
            k.add(u'/');
        for (const char c : raw)
            k.add(c == '\\' ? u'/' : char16_t((c >= 'A' && c <= 'Z') ? c + 32 : c));
        if (!rawGroups_.contains(QByteArray::fromRawData(group.data(), group.size())))
            noteGroup(group.toByteArray(), QString::fromLatin1(group));
        addValue(index, k.h);
        return;
    }
    const auto key = lineKey(index);
    if (!key) {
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
    const QString full = normalisedKey((s ? s->prefix : QString()) + keyText(v.sliced(l.keyStart, keyEnd - l.keyStart)));
    if (!full.startsWith(QLatin1String("V1/"), Qt::CaseInsensitive))
        return std::nullopt;
    const QString key = full.mid(3);
    const qsizetype slash = key.indexOf(u'/');
    if (slash < 0)
        return std::pair{QString(), key};
    return std::pair{key.left(slash), key.mid(slash + 1)};
}

void IniLines::noteGroup(const QByteArray &raw, const QString &group)
{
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
    const int line = indexed(hashOf(key));
    if (line >= 0 && matches(line))
        return line;
    for (const int line : collisions_)
        if (matches(line))
            return line;
    return -1;
}

bool IniLines::isEmptyValue(int line) const
{
    const Line &l = lines_[size_t(line)];
    const auto text = valueText(lineBytes(l).sliced(l.keyEnd + 1, l.valueEnd - l.keyEnd - 1));
    return text && text->isEmpty();
}

std::optional<QString> IniLines::text(const QString &subkey, const QString &name) const
{
    const int line = find(subkey, name);
    if (line < 0)
        return std::nullopt;
    const Line &l = lines_[size_t(line)];
    return valueText(lineBytes(l).sliced(l.keyEnd + 1, l.valueEnd - l.keyEnd - 1));
}

bool IniLines::contains(const QString &subkey, const QString &name) const
{
    return find(subkey, name) >= 0;
}

} // namespace quirlo
