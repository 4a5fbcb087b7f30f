/*
 * Keeps one puzzle, status, clock, undo history and set of deal marks per game in arrays indexed
 * by game, with GameIndex choosing the current one. start() must run first: it loads the picture
 * sheet, sizes the work bitmap, marks every game not set up and deals the first. SelectGame sets
 * up other games only on their first visit. Mix, level change, typed deal and restart all pass
 * through newDeal, which asks before abandoning a running game and then resets the clock and
 * history. Watchers hear of each change through notify after it is made, and TimerTimer advances
 * the current clock and redraws its digits.
 */
#include "shell/play/PlayCycle.h"

#include "language/FileMessages.h"
#include "shell/play/Music.h"

#include <QFileInfo>

namespace quirlo {

PlayCycle::PlayCycle(ShellUi &ui, RandomSource &random, Bitmap &box, Bitmap &timbox,
                     const Bitmap &digitStrip, QString programDir)
    : ui_(ui), random_(random), box_(box), timbox_(timbox), digits_(digitStrip),
      programDir_(std::move(programDir))
{
}

void PlayCycle::setPuzzle(int game, std::unique_ptr<Puzzle> puzzle)
{
    // The stored level, and the stored setting if there is one, go to the puzzle before it is
    // kept, so choices made before the puzzle existed carry over.
    if (puzzle) {
        puzzle->setLevel(storedLevel_[game]);
        if (storedSetting_[game])
            puzzle->setSetting(*storedSetting_[game]);
    }
    puzzles_[game] = std::move(puzzle);
}

Puzzle *PlayCycle::puzzle(int game) const
{
    // Only this accessor checks the range; the other per-game methods index the arrays directly
    // and need game in 0..kGames-1.
    return game >= 0 && game < kGames ? puzzles_[game].get() : nullptr;
}

std::int32_t PlayCycle::level(int game) const
{
    return puzzles_[game] ? puzzles_[game]->level() : storedLevel_[game];
}

void PlayCycle::setLevel(int game, std::int32_t level)
{
    storedLevel_[game] = level;
    if (puzzles_[game])
        puzzles_[game]->setLevel(level);
}

std::int32_t PlayCycle::setting(int game) const
{
    // With no puzzle and no setting ever stored, the result is 0.
    return puzzles_[game] ? puzzles_[game]->setting() : storedSetting_[game].value_or(0);
}

void PlayCycle::setSetting(int game, std::int32_t setting)
{
    storedSetting_[game] = setting;
    if (puzzles_[game])
        puzzles_[game]->setSetting(setting);
}

QString PlayCycle::sheetFileName(int game)
{
    // Game 0 maps to "b1.bmp" and game 3 to "b4.bmp".
    return QStringLiteral("b%1.bmp").arg(game + 1);
}

bool PlayCycle::loadSheet(int game, Bitmap &into, QString *error) const
{
    const QString path = programDir_ + sheetFileName(game);
    BmpFault fault = BmpFault::None;
    if (into.loadBmp(path, nullptr, &fault) && sheetFits(game, into))
        return true;
    // A file that loads but fails sheetFits leaves fault at None.
    if (fault == BmpFault::None)
        fault = BmpFault::Incomplete;   // too small for its puzzle: as good as cut short
    if (error)
        *error = pictureFailureText(fault, path);
    return false;
}

bool PlayCycle::sheetFits(int game, const Bitmap &sheet) const
{
    const Puzzle *p = puzzle(game);
    // Without a puzzle, need is a default QSize of -1 by -1, so any sheet fits.
    const QSize need = p ? p->sheetSize() : QSize();
    return sheet.width() >= need.width() && sheet.height() >= need.height();
}

void PlayCycle::offerSheet(const QString &path, Bitmap sheet)
{
    offeredPath_ = path;
    offered_ = std::move(sheet);
}

bool PlayCycle::start(int game, QString *error)
{
    GameIndex = static_cast<std::uint8_t>(game);
    // An offered sheet is used only if it is non-empty, was read from exactly this game's file and
    // is large enough for its puzzle.
    const bool ahead = offered_.width() > 0 && offeredPath_ == programDir_ + sheetFileName(game) &&
                       sheetFits(game, offered_);
    if (ahead)
        sheet_ = std::move(offered_);
    offered_ = Bitmap();   // taken or not, it is not kept
    offeredPath_.clear();
    if (!ahead && !loadSheet(game, sheet_, error))
        return false;
    work_.setSize(666, 333, PixelBytes::Three);   // composed in, never shown itself
    // Every game is reset here, not only the one being started.
    GameStatus.fill(gsNotSetUp);
    GameClock.fill(0);
    for (History &h : history_)
        h.clear();
    marks_.fill(DealMarks{});
    clockHeld_.fill(false);
    // The deal generator is seeded before PuzzleSetUp, so the set-up draws from the new deal's
    // sequence.
    beginDeal(game);
    current().PuzzleSetUp();
    GameStatus[GameIndex] = gsShuffled;
    notify(PlayWatcher::Change::SetUp);
    return true;
}

void PlayCycle::SelectGame(int game)
{
    // Choosing the current game, or one without a puzzle, does nothing.
    if (game == GameIndex || !available(game))
        return;
    // Load first: a broken picture file keeps the player in the current game.
    Bitmap sheet;
    QString why;
    // The sheet is loaded into a local bitmap, so on failure GameIndex and sheet_ still belong to
    // the old game, and gameSelected shows that game again.
    if (!loadSheet(game, sheet, &why)) {
        ui_.sheetLoadFailed(why);
        ui_.gameSelected();
        return;
    }
    GameIndex = static_cast<std::uint8_t>(game);
    sheet_ = std::move(sheet);
    // A game that was already set up keeps its deal, clock and history when it becomes current
    // again.
    if (GameStatus[game] == gsNotSetUp) {
        beginDeal(game);
        current().PuzzleSetUp();
        GameStatus[game] = gsShuffled;
        history_[game].clear();
        notify(PlayWatcher::Change::SetUp);
    }
    notify(PlayWatcher::Change::Switch);
    ui_.gameSelected();
    ui_.updateTimer();
}

void PlayCycle::beginDeal(int game, std::optional<std::uint32_t> typed)
{
    // Marks are reset before the deal is played, and typed records whether the player supplied the
    // number.
    const std::uint32_t number = typed ? *typed : drawDealNumber(random_);
    dealRandom_.seed(number);
    marks_[game] = DealMarks{};
    marks_[game].deal = number;
    marks_[game].typed = typed.has_value();
}

template <class Deal>
bool PlayCycle::newDeal(Deal deal, bool sameDeal, bool ask)
{
    // The timer stays off while the give-up question is open, and it is switched back on along
    // both return paths.
    ui_.setTimerEnabled(false);
    if (ask && status() == gsRunning && !ui_.askGiveUp()) {
        ui_.setTimerEnabled(true);
        return false;
    }
    ui_.boardReplaced();
    // A restart is not reported as an ending. The reset comes after this call, so watchers still
    // see the old status, clock and history.
    if (!sameDeal)
        for (PlayWatcher *w : watchers_)
            w->dealEnding(GameIndex);
    deal(current());
    GameClock[GameIndex] = 0;
    clockHeld_[GameIndex] = false;
    // The clock is zeroed first, so this repaint shows the cleared digits.
    timboxPaint();
    GameStatus[GameIndex] = gsShuffled;
    history_[GameIndex].clear();
    ui_.setTimerEnabled(true);
    return true;
}

void PlayCycle::MixBtnClick()
{
    if (newDeal([this](Puzzle &p) { beginDeal(GameIndex); p.PuzzleNewShuffle(); }, false))
        notify(PlayWatcher::Change::Dealt);
}

bool PlayCycle::PlayDeal(std::uint32_t number, bool giveUpAsked)
{
    // The range is checked before any question is asked, so a bad number never interrupts a
    // running game.
    if (number < 1 || number > kMaxDealNumber)
        return false;
    // ask is false when the window has already put the give-up question.
    if (!newDeal([this, number](Puzzle &p) { beginDeal(GameIndex, number); p.PuzzleNewShuffle(); }, false,
                 !giveUpAsked))
        return false;
    notify(PlayWatcher::Change::Dealt);
    return true;
}

void PlayCycle::OptionBtnMouseDown(int button)
{
    if (newDeal([this, button](Puzzle &p) { beginDeal(GameIndex); p.PuzzleChangeLevel(button); }, false))
        notify(PlayWatcher::Change::Dealt);
}

void PlayCycle::Restart()
{
    // The same deal again: its marks (hints already seen) still count, and
    // a restart after a move makes any later solve practice.
    if (newDeal([](Puzzle &p) { p.PuzzleRestart(); }, true)) {
        // The lambda does not call beginDeal, so hints, moves and earlier restarts stay in the
        // marks.
        DealMarks &m = marks_[GameIndex];
        ++m.restarts;
        if (m.moves > 0)
            m.restartedAfterMove = true;
        notify(PlayWatcher::Change::Restart);
    }
}

void PlayCycle::Undo()
{
    // A solved deal is finished, a fresh one has nothing to take back.
    if (status() != gsRunning)
        return;
    // undo() yields nothing at the start of the history. The inverse move is played and counted
    // under undos, not moves.
    if (const auto m = history_[GameIndex].undo()) {
        ui_.boardReplaced();
        // Releasing the clock first lets a held clock resume on this turn.
        releaseClock();
        current().playMove(inverse(*m));
        ++marks_[GameIndex].undos;
        notify(PlayWatcher::Change::Undo);
    }
}

void PlayCycle::Redo()
{
    if (status() != gsRunning)
        return;
    if (const auto m = history_[GameIndex].redo()) {
        ui_.boardReplaced();
        releaseClock();
        current().playMove(*m);
        ++marks_[GameIndex].moves;
        notify(PlayWatcher::Change::Redo);
    }
}

void PlayCycle::PauseBtnClick()
{
    if (status() != gsRunning)
        return;
    ui_.setTimerEnabled(false);
    ui_.showPause();
    ui_.setTimerEnabled(true);
}

void PlayCycle::HelpBtnClick(bool germanTopic)
{
    openHelpAt(germanTopic ? QStringLiteral("Das_Spiel") : QStringLiteral("The_game"));
}

void PlayCycle::PuzzleHelp(bool germanTopic)
{
    // Indexed by GameIndex, so the order must follow the game numbers.
    static const char *const topic[kGames] = {"DUREV", "ZEDUZI", "RODE", "RAZID"};
    openHelpAt(QLatin1String(germanTopic ? "de_" : "en_") + QLatin1String(topic[GameIndex]));
}

void PlayCycle::openHelpAt(const QString &topic)
{
    ui_.setTimerEnabled(false);
    ui_.openHelp(topic);
    ui_.setTimerEnabled(true);
}

void PlayCycle::HighScoreBtnClick()
{
    ui_.setTimerEnabled(false);
    MakeScoreKey();
    ui_.showBestTimes(ScoreKey, 0);
    ui_.setTimerEnabled(true);
}

void PlayCycle::MakeScoreKey()
{
    ScoreKey = scoreKeyOf(GameIndex, level(GameIndex));
}

QString PlayCycle::scoreKeyOf(int game, std::int32_t level)
{
    static const char *const prefix[kGames] = {"glog", "ham", "rode", "rond"};
    // Game 0 at level 1 gives "glog01", and game 3 at level 10 gives "rond10".
    return QString::fromLatin1(prefix[game]) + QStringLiteral("%1").arg(level, 2, 10, QLatin1Char('0'));
}

void PlayCycle::PuzzleSolved()
{
    // A second report of the same solve is ignored, so the effect and the lists appear only once.
    if (status() == gsSolved)
        return;
    GameStatus[GameIndex] = gsSolved;
    ui_.updateTimer();
    for (PlayWatcher *w : watchers_)
        w->solved(GameIndex);
    PlayEffect(5);
    ui_.showSolved();
    MakeScoreKey();
    // Practice (helped, typed in, replayed after a restart) earns no place
    // in the list; it is only shown.
    const bool counts = fairness(marks_[GameIndex]) == Fairness::Counted;
    // Passing 0 opens the list as a plain view, so practice time is never entered.
    ui_.showBestTimes(ScoreKey, counts ? GameClock[GameIndex] : 0);
}

void PlayCycle::releaseClock()
{
    if (!clockHeld_[GameIndex])
        return;
    clockHeld_[GameIndex] = false;
    ui_.updateTimer();
}

void PlayCycle::removeWatcher(PlayWatcher *w)
{
    std::erase(watchers_, w);
}

void PlayCycle::notify(PlayWatcher::Change change)
{
    for (PlayWatcher *w : watchers_)
        w->changed(GameIndex, change);
}

void PlayCycle::boxPaint()
{
    current().PuzzlePaint();
    timboxPaint();
}

void PlayCycle::boxMouseDown(int button, int x, int y)
{
    current().PuzzleMouseDown(x, y, button);
}

bool PlayCycle::musicWanted() const
{
    return music_ && music_->wanted();
}

void PlayCycle::TimerTimer()
{
    // Music first: a piece that has ended starts again at the next tick.
    if (music_)
        music_->check();
    // The clock counts timer ticks and does not advance while the game is held, paused or solved.
    if (clockRunning()) {
        ++GameClock[GameIndex];
        timboxPaint();
    }
}

void PlayCycle::timboxPaint()
{
    constexpr int kBlank = 10;
    int digit[6];
    // Only the last six digits show; the unsigned view keeps a negative
    // count (never produced by play) from indexing outside the strip.
    std::uint32_t v = static_cast<std::uint32_t>(GameClock[GameIndex]);
    // The digits are filled from the right. A clock of 1234 gives 0,0,1,2,3,4.
    for (int pos = 5; pos >= 0; --pos) {
        digit[pos] = static_cast<int>(v % 10);
        v /= 10;
    }
    // Six cells, one screen update.
    Bitmap::ChangeBatch batch(timbox_);
    bool leading = true;
    for (int pos = 0; pos < 6; ++pos) {
        if (digit[pos] != 0)
            leading = false;
        // Leading zeros become the blank cell, but the last place always shows a digit. 1234 draws
        // blank, blank, 1, 2, 3, 4, and 0 draws five blanks followed by 0.
        const int cell = (digit[pos] == 0 && leading && pos < 5) ? kBlank : digit[pos];
        // Each cell is 11 pixels wide and the cells are placed 13 apart. The source is taken from
        // the strip at 11 times the cell, so the blank cell starts at x 110.
        timbox_.transfer(13 * pos, 0, 11, 20, digits_, 11 * cell, 0, Rop::Copy);
    }
}

} // namespace quirlo
