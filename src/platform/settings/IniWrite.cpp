/*
 * Edits the parsed lines of the settings file in place and turns them back into bytes. setText
 * either splices a new escaped value into the line that already holds the key, keeping the rest of
 * that line, or builds a new "key=value" line, places it with insertAt and shifts every stored
 * line number through insertLines. The new key's hash goes into the sorted index_, or into
 * collisions_ when that hash is already indexed. Before a save, foldSpellings drops lines shadowed
 * by another spelling and respells surviving keys; bytes then joins every line not removed, each
 * with its own line end.
 */
#include "platform/settings/IniLines.h"
#include "platform/settings/IniText.h"

#include <algorithm>

// Writing: a changed value rewrites its own line only; a new one goes in order
// among its neighbours.

namespace quirlo {

using namespace initext;

QByteArray IniLines::eolBytes(int nearLine) const
{
    // Walks back to the nearest line that has an ending and reuses it, so a CRLF file gains CRLF
    // lines; with none at all, "\n".
    for (int i = nearLine; i >= 0; --i)
        if (lines_[size_t(i)].eol != NoEol)
            return eolText(lines_[size_t(i)].eol);
    return "\n";
}

void IniLines::insertLines(int at, std::vector<Line> add)
{
    lines_.insert(lines_.begin() + at, add.begin(), add.end());
    const int n = int(add.size());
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
        // Keeps the key and the one byte after it, then the new value, then whatever followed the
        // old value on that line.
        QByteArray line = v.first(l.keyEnd + 1).toByteArray() + escaped + v.sliced(l.valueEnd).toByteArray();
        // For example, keyEnd 6 and a 3-byte value give valueEnd 10.
        l.valueEnd = l.keyEnd + 1 + int(escaped.size());
        setOwn(l, std::move(line));
        return;
    }
    // A subkey already there keeps its spelling.
    const QString group = groups_.value(subkey.toCaseFolded(), subkey);
    noteGroup(group.toUtf8(), group);
    const int at = insertAt(group, name);
    Line l;
    // The new line joins the section of the line it follows, or none (-1) at the top of the file.
    l.section = at > 0 ? lines_[size_t(at - 1)].section : -1;
    const QByteArray key = escapedKey(group.isEmpty() ? name : group + u'/' + name);
    setOwn(l, key + '=' + escaped);
    l.keyStart = 0;
    l.keyEnd = int(key.size());
    l.valueEnd = l.length;
    l.eol = at > 0 && lines_[size_t(at - 1)].eol == CrLf ? CrLf : Lf;
    // A last line without an ending gets one, or the new line would run on from it.
    if (at > 0 && lines_[size_t(at - 1)].eol == NoEol)
        lines_[size_t(at - 1)].eol = l.eol;
    insertLines(at, {l});
    const quint64 h = hashOf(folded(group, name));
    if (indexed(h) >= 0) {
        collisions_.push_back(at);
    } else {
        // index_ stays sorted by hash; lower_bound finds the place that keeps it so.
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
    // Scanning from the end, the last live value of the same folded group in a plain [V1] section
    // picks the section.
    for (int i = int(lines_.size()) - 1; i >= 0 && section < 0; --i) {
        const Line &l = lines_[size_t(i)];
        if (l.section < 0 || !sections_[size_t(l.section)].plainV1 || l.keyEnd < 0 || l.removed)
            continue;
        const auto k = lineKey(i);
        if (k && k->first.toCaseFolded() == foldedGroup)
            section = l.section;
    }
    if (section < 0)
        for (int s = int(sections_.size()) - 1; s >= 0 && section < 0; --s)
            if (sections_[size_t(s)].plainV1)
                section = s;
    if (section < 0) {
        // "[V1]" at the end, after a blank line as QSettings spaced groups.
        int at = int(lines_.size());
        while (at > 0 && lines_[size_t(at - 1)].removed)
            --at;
        const QByteArray eol = at > 0 ? eolBytes(at - 1) : QByteArray("\n");
        const quint8 kind = eol == "\r\n" ? CrLf : Lf;
        if (at > 0 && lines_[size_t(at - 1)].eol == NoEol)
            lines_[size_t(at - 1)].eol = kind;
        std::vector<Line> add;
        // A blank line goes in only when the line before it has text.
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
        // The value goes right under the new header.
        return at + added;
    }
    int first = 0;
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
        // The comparison is case-sensitive, by UTF-16 units: "common/b" goes before "common/c".
        // With nothing larger, it goes after the group's last value, or right after its first line
        // when there is none.
        if (QString::compare(other, key) > 0)
            return i;
        last = i;
    }
    return last + 1;
}

void IniLines::foldSpellings()
{
    if (!mixed_)
        return;
    // Cleared first, so later saves skip the pass until mixed_ is set again.
    mixed_ = false;
    for (int i = 0; i < int(lines_.size()); ++i) {
        Line &l = lines_[size_t(i)];
        const auto k = lineKey(i);
        if (!k)
            continue;
        // find gives the line a read would show for this key; any other line is a duplicate.
        const int shown = find(k->first, k->second);
        if (shown != i) {
            // Shadowed by another spelling, never read: it goes. A copy in
            // the same spelling stays where it is, as it may hold a best time.
            const auto winner = lineKey(shown);
            if (!winner || winner->first != k->first || winner->second != k->second)
                l.removed = true;
            continue;
        }
        const QString spelling = groups_.value(k->first.toCaseFolded(), k->first);
        // Lines already in the recorded spelling, or outside plain [V1] sections, are left as they
        // are.
        if (k->first == spelling || l.section < 0 || !sections_[size_t(l.section)].plainV1)
            continue;
        const QByteArray key = escapedKey(spelling.isEmpty() ? k->second : spelling + u'/' + k->second);
        const QByteArrayView old = lineBytes(l);
        QByteArray line = key + old.sliced(l.keyEnd).toByteArray();
        // valueEnd moves by the change in key length; keyStart becomes 0 because the line now
        // starts with the key.
        l.valueEnd += int(key.size()) - l.keyEnd;
        l.keyEnd = int(key.size());
        l.keyStart = 0;
        setOwn(l, std::move(line));
    }
}

QByteArray IniLines::bytes() const
{
    QByteArray out;
    // Sized from the file as read, plus room for added lines.
    out.reserve(raw_.size() + 256);
    for (const Line &l : lines_) {
        if (l.removed)
            continue;
        const QByteArrayView v = lineBytes(l);
        out.append(v.data(), v.size());
        out.append(eolText(l.eol));
    }
    return out;
}

} // namespace quirlo
