/*
 * Turns the play cycle's end-of-deal notices into rows in the record store. As a registered
 * watcher, it builds a DealRecord for the game in question from the cycle's marks, level, setting
 * and clock, then appends it. A failed append is reported through onTrouble only the first time.
 * openForReading opens the same store for the statistics and words any problem for the player.
 */
#include "record/PlayRecord.h"

#include "language/Language.h"

#include <QDateTime>
#include <QDir>

namespace quirlo {

PlayRecord::PlayRecord(PlayCycle &cycle, RecordStore &store)
    : now([] { return QDateTime::currentMSecsSinceEpoch(); }), cycle_(cycle), store_(store)
{
    // The object stays registered for its whole life and is removed in the destructor, so the
    // cycle stops calling it before it is gone.
    cycle_.addWatcher(this);
}

PlayRecord::~PlayRecord()
{
    cycle_.removeWatcher(this);
}

DealRecord PlayRecord::recordOf(const PlayCycle &cycle, int game, bool solved, std::int64_t finishedMs)
{
    const DealMarks &m = cycle.marks(game);
    const Fairness fair = fairness(m);
    DealRecord r;
    r.finishedMs = finishedMs;
    r.puzzle = game;
    r.level = cycle.level(game);
    r.colours = game == 2 ? cycle.setting(game) : 0;
    r.deal = m.deal;
    r.solved = solved;
    r.clock = cycle.GameClock[game];
    // A solve is told inside the press (or redo) that makes it, before that
    // move is counted: it is the deal's last move.
    r.moves = m.moves + (solved ? 1 : 0);
    r.undos = m.undos;
    r.hints = m.hints;
    r.restarts = m.restarts;
    r.shortest = m.shortest;
    // Only a solve can count, whatever fairness says about a given-up deal.
    r.counted = solved && fair == Fairness::Counted;
    r.kind = QString::fromLatin1(fairnessWord(fair));
    r.resumed = m.resumed;
    return r;
}

void PlayRecord::dealEnding(int game)
{
    // Only a deal in play is given up; an untouched or solved one is not.
    if (cycle_.GameStatus[game] == gsRunning)
        write(recordOf(cycle_, game, false, now()));
}

void PlayRecord::solved(int game)
{
    write(recordOf(cycle_, game, true, now()));
}

void PlayRecord::write(const DealRecord &record)
{
    // told_ is never reset, so a later successful append does not re-arm the message.
    if (store_.append(record) || told_)
        return;
    told_ = true;
    if (onTrouble)
        onTrouble(recordTroubleText(store_.error()));
}

QString PlayRecord::openForReading()
{
    QString notice;
    if (!store_.open()) {
        notice = recordTroubleText(store_.error());
    }
    // A file moved aside earlier, even by a failed append during play, is reported here once. That
    // notice comes before any trouble text, with a blank line between them.
    const QString aside = store_.takeMovedAside();
    if (!aside.isEmpty())
        notice = recordMovedAsideText(aside) + (notice.isEmpty() ? QString() : QStringLiteral("\n\n") + notice);
    return notice;
}

QString recordTroubleText(const QString &reason)
{
    return pick("Der Spielverlauf kann nicht gespeichert werden; gespielt wird weiter, "
                "nur diese Runden fehlen in der Statistik.",
                "The record of play cannot be saved; play goes on, only these deals "
                "will be missing from the statistics.") +
           QStringLiteral("\n\n") + reason;
}

QString recordMovedAsideText(const QString &aside)
{
    return pick("Der Spielverlauf war beschädigt. Er liegt jetzt unter\n%1\nund ein neuer wurde begonnen.",
                "The record of play was damaged. It is now kept as\n%1\nand a new one has been started.")
        .arg(QDir::toNativeSeparators(aside));
}

} // namespace quirlo
