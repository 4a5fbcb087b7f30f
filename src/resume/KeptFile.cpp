/*
 * Turns the kept games into a versioned text file and back. writeKept writes a header block (the
 * magic line with the version, and an optional current game), then one block per kept game;
 * closeBlock ends each block with a check line over that block's bytes. readKept splits the bytes
 * at those check lines, verifies each sum, and hands each game block to parseGame, which
 * range-checks every value through toInt. eachMark serves both sides, so marks are written and
 * read under the same names. Problems are collected as messages, and sound blocks are still kept.
 */
#include "resume/KeptFile.h"

#include <QList>
#include <cinttypes>
#include <limits>

namespace quirlo {

namespace {

// The first line is this text followed directly by kKeptVersion. readKept compares the rest of
// that line exactly, so with version 1 a line ending in "10" or "1 " counts as another version.
const QByteArray kMagic = QByteArrayLiteral("Quirlo game in progress ");


// Every mark of a deal by name: a field added to DealMarks is one line here.
template <class Visit>
void eachMark(DealMarks &m, Visit &&visit)
{
    // The order of these calls is the order of the mark lines written; the reader matches by name,
    // so order does not matter when reading.
    visit("deal", m.deal);
    visit("typed", m.typed);
    visit("helped", m.helped);
    visit("restartedAfterMove", m.restartedAfterMove);
    visit("restarts", m.restarts);
    visit("hints", m.hints);
    visit("moves", m.moves);
    visit("undos", m.undos);
    visit("shortest", m.shortest);
}

// FNV-1a, 64 bits: enough to tell a damaged block from a sound one.
std::uint64_t checksum(const QByteArray &bytes)
{
    std::uint64_t h = 1469598103934665603ULL;
    // Each byte goes in as unsigned, so bytes above 127 give the same sum whether char is signed
    // or not.
    for (const char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ULL;
    }
    return h;
}

// Sums every byte from blockStart to the current end, newlines included, then appends "check " and
// the sum in lowercase hex. readKept recomputes the sum over the same span, which ends just before
// the check line.
void closeBlock(QByteArray &out, qsizetype blockStart)
{
    const std::uint64_t sum = checksum(out.mid(blockStart));
    out += "check " + QByteArray::number(qulonglong(sum), 16) + '\n';
}

// Each value is preceded by a space, so the caller appends the result right after the key: "dealt"
// with {3, 5} gives "dealt 3 5". An empty list leaves the bare key, which parseNumbers reads back
// as an empty vector.
QByteArray numbers(const std::vector<std::int32_t> &values)
{
    QByteArray line;
    for (const std::int32_t v : values)
        line += ' ' + QByteArray::number(v);
    return line;
}

QByteArray moves(const std::vector<Move> &list)
{
    QByteArray line;
    for (const Move m : list)
        line += ' ' + QByteArray::number(m.target) + ':' + QByteArray::number(m.button);
    return line;
}

// Base 10 only. A word that is not a whole number, or falls outside [lo, hi], leaves *out
// untouched and returns false.
bool toInt(const QByteArray &word, std::int64_t lo, std::int64_t hi, std::int64_t *out)
{
    bool ok = false;
    const qlonglong v = word.toLongLong(&ok, 10);
    if (!ok || v < lo || v > hi)
        return false;
    *out = v;
    return true;
}

bool toInt32(const QByteArray &word, std::int32_t *out)
{
    std::int64_t v = 0;
    if (!toInt(word, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), &v))
        return false;
    *out = static_cast<std::int32_t>(v);
    return true;
}

bool parseNumbers(const QList<QByteArray> &words, std::vector<std::int32_t> *out)
{
    out->clear();
    // Starts at 1 because words[0] is the key; the first bad word fails the whole line, leaving
    // *out partly filled.
    for (qsizetype i = 1; i < words.size(); ++i) {
        std::int32_t v = 0;
        if (!toInt32(words[i], &v))
            return false;
        out->push_back(v);
    }
    return true;
}

bool parseMoves(const QList<QByteArray> &words, std::vector<Move> *out)
{
    out->clear();
    for (qsizetype i = 1; i < words.size(); ++i) {
        // Needs exactly one colon, two int32 values and a button of 0 or 1: "4:1" passes, while
        // "4:2", "4" and "4:1:0" fail.
        const QList<QByteArray> parts = words[i].split(':');
        std::int32_t target = 0, button = 0;
        if (parts.size() != 2 || !toInt32(parts[0], &target) || !toInt32(parts[1], &button) ||
            (button != 0 && button != 1))
            return false;
        out->push_back({target, button});
    }
    return true;
}

// One game's block without its check line; false when a line is not one a
// game can have. Lines of a later kind are not known here and are refused.
bool parseGame(const QList<QByteArray> &lines, int *game, KeptGame *g)
{
    // One flag per required line, in the order game, status, clock, level, dealt, board, done;
    // undone and mark lines may be missing.
    bool have[7] = {};
    for (const QByteArray &line : lines) {
        const QList<QByteArray> w = line.split(' ');
        const QByteArray &key = w[0];
        std::int64_t v = 0;
        // *game is set as soon as this line passes, so readKept can name the game even when a
        // later line of the block fails.
        if (key == "game" && w.size() == 2 && toInt(w[1], 0, kGames - 1, &v)) {
            *game = int(v);
            have[0] = true;
        } else if (key == "status" && w.size() == 2 && toInt(w[1], 0, 255, &v)) {
            // Only a running game is kept; a solved or untouched one is dealt anew.
            if (v != gsRunning)
                return false;
            g->status = std::uint8_t(v);
            have[1] = true;
        } else if (key == "clock" && w.size() == 2 && toInt(w[1], 0, std::numeric_limits<std::int32_t>::max(), &v)) {
            // Only clocks from 0 to the int32 maximum reach this branch; a negative clock falls
            // through to the final else and refuses the block.
            g->clock = std::int32_t(v);
            have[2] = true;
        } else if (key == "level" && w.size() == 3 && toInt32(w[1], &g->puzzle.level) &&
                   toInt32(w[2], &g->puzzle.setting)) {
            have[3] = true;
        } else if (key == "dealt" && parseNumbers(w, &g->puzzle.dealt)) {
            have[4] = true;
        } else if (key == "board" && parseNumbers(w, &g->puzzle.current)) {
            have[5] = true;
        } else if (key == "done" && parseMoves(w, &g->done)) {
            have[6] = true;
        } else if (key == "undone" && parseMoves(w, &g->undone)) {
        } else if (key == "mark" && w.size() == 3) {
            bool ok = true;
            // Visits every known mark, but only the one whose name equals w[1] is parsed. A bool
            // mark takes only 0 or 1 and any other mark its own type's range, so a bool mark given
            // 2 refuses the block.
            eachMark(g->marks, [&](const char *name, auto &field) {
                if (w[1] != name)
                    return;
                using T = std::remove_reference_t<decltype(field)>;
                std::int64_t value = 0;
                ok = toInt(w[2], std::is_same_v<T, bool> ? 0 : std::int64_t(std::numeric_limits<T>::min()),
                           std::is_same_v<T, bool> ? 1 : std::int64_t(std::numeric_limits<T>::max()), &value);
                field = static_cast<T>(value);
            });
            // A mark this version does not know is left out, not refused.
            if (!ok)
                return false;
        } else {
            return false;
        }
    }
    // Any required line missing, for example a block without a board line, refuses the block.
    for (const bool h : have)
        if (!h)
            return false;
    return true;
}

} // namespace

// Games absent from games.games get no block. A kept game whose status is not gsRunning is still
// written, but readKept refuses that block.
QByteArray writeKept(const KeptGames &games)
{
    QByteArray out = kMagic + QByteArray::number(kKeptVersion) + '\n';
    if (games.current)
        out += "current " + QByteArray::number(*games.current) + '\n';
    closeBlock(out, 0);
    for (int game = 0; game < kGames; ++game) {
        if (!games.games[game])
            continue;
        const KeptGame &g = *games.games[game];
        const qsizetype start = out.size();
        out += "game " + QByteArray::number(game) + '\n';
        out += "status " + QByteArray::number(g.status) + '\n';
        out += "clock " + QByteArray::number(g.clock) + '\n';
        out += "level " + QByteArray::number(g.puzzle.level) + ' ' + QByteArray::number(g.puzzle.setting) + '\n';
        // eachMark needs a mutable reference, hence the copy; every mark is written as a number, a
        // bool as 0 or 1.
        DealMarks marks = g.marks;
        eachMark(marks, [&](const char *name, auto &field) {
            out += QByteArray("mark ") + name + ' ' + QByteArray::number(qlonglong(field)) + '\n';
        });
        out += "dealt" + numbers(g.puzzle.dealt) + '\n';
        out += "board" + numbers(g.puzzle.current) + '\n';
        out += "done" + moves(g.done) + '\n';
        out += "undone" + moves(g.undone) + '\n';
        closeBlock(out, start);
    }
    return out;
}

KeptRead readKept(const QByteArray &bytes)
{
    KeptRead r;
    // Empty input gives no games and no problems, as for a missing file.
    if (bytes.isEmpty())
        return r;
    const qsizetype firstEnd = bytes.indexOf('\n');
    const QByteArray first = bytes.left(firstEnd);
    if (!first.startsWith(kMagic) || first.mid(kMagic.size()) != QByteArray::number(kKeptVersion)) {
        r.problems << QStringLiteral("not a file of this version");
        return r;
    }
    // pos starts at 0, not after the first line, because the magic line belongs to the header
    // block and to its sum.
    qsizetype pos = 0;
    bool header = true;
    std::array<bool, kGames> seen{};
    while (pos < bytes.size()) {
        // A block runs to its check line.
        QList<QByteArray> lines;
        const qsizetype start = pos;
        qsizetype checkAt = -1;
        while (pos < bytes.size()) {
            const qsizetype end = bytes.indexOf('\n', pos);
            if (end < 0) {   // a last line cut off before its end
                pos = bytes.size();
                break;
            }
            const QByteArray line = bytes.mid(pos, end - pos);
            // A line that does not start with "check " keeps the block open. A block whose check
            // line is damaged therefore runs on into the next block, and both are read as one
            // unsound block.
            if (line.startsWith("check ")) {
                checkAt = pos;
                lines << line;
                pos = end + 1;
                break;
            }
            lines << line;
            pos = end + 1;
        }
        // The sum covers the bytes from the block start up to the check line, as closeBlock wrote
        // it; the check line must equal the recomputed one exactly.
        const bool sound = checkAt >= 0 &&
                           lines.last() == "check " + QByteArray::number(qulonglong(checksum(bytes.mid(start, checkAt - start))), 16);
        if (sound)
            lines.removeLast();
        if (header) {
            header = false;
            std::int64_t v = 0;
            // A sound header is the magic line alone, or that line plus a valid current line. A
            // current value at or above kGames marks the header as damaged, but the game blocks
            // are still read.
            if (sound && lines.size() == 2 && lines[1].startsWith("current ") && toInt(lines[1].mid(8), 0, kGames - 1, &v))
                r.kept.current = int(v);
            else if (!(sound && lines.size() == 1))
                r.problems << QStringLiteral("the header is damaged");
            continue;
        }
        int game = -1;
        KeptGame g;
        if (!sound) {
            r.problems << QStringLiteral("a block is damaged or cut short");
        } else if (!parseGame(lines, &game, &g)) {
            r.problems << (game >= 0 ? QStringLiteral("%1 holds values no game can have").arg(QLatin1String(kGameNames[game]))
                                     : QStringLiteral("a block holds values no game can have"));
        } else if (seen[game]) {
            r.problems << QStringLiteral("%1 is there twice").arg(QLatin1String(kGameNames[game]));
            r.kept.games[game].reset();
        } else {
            seen[game] = true;
            r.kept.games[game] = std::move(g);
        }
    }
    return r;
}

} // namespace quirlo
