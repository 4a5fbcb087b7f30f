#pragma once
// The play cycle: which puzzle is current, the status and clock of each,
// the toolbar actions around them and the services the puzzles call back.
// It knows no widget; the main window lends it a ShellUi for everything
// that shows a window.
#include "puzzles/PuzzleServices.h"
#include "shell/play/DealMarks.h"
#include "shell/play/History.h"
#include "shell/play/PlayWatcher.h"
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace quirlo {

class ShellUi {
public:
    virtual ~ShellUi() = default;
    virtual void setTimerEnabled(bool on) = 0;
    virtual bool askGiveUp() = 0;     // true when the player gives up (Yes)
    virtual void showPause() = 0;
    virtual void showSolved() = 0;
    // Time 0 opens the list as a plain view.
    virtual void showBestTimes(const QString &scoreKey, std::int32_t time) = 0;
    virtual void openHelp(const QString &topic) = 0;
    virtual void playEffect(int effect) = 0;
    virtual void delay(std::uint32_t ms) = 0;
    // After a switch: press its button, place the rules hint, relabel, repaint.
    virtual void gameSelected() = 0;
    // A picture file could not be loaded at a game switch.
    virtual void sheetLoadFailed(const QString &message) = 0;
    // The status of the current game may have changed: the clock timer
    // runs only while something needs it.
    virtual void updateTimer() {}
    // The board is about to change other than by a press on it (a new deal,
    // a restart, an undo or a redo): what was shown for the old one goes.
    virtual void boardReplaced() {}
};

constexpr int kGames = 4;

class Music;

class PlayCycle final : public PuzzleServices {
public:
    PlayCycle(ShellUi &ui, RandomSource &random, Bitmap &box, Bitmap &timbox, const Bitmap &digitStrip,
              QString programDir);

    // A game without a puzzle (not built yet) cannot be selected.
    void setPuzzle(int game, std::unique_ptr<Puzzle> puzzle);
    Puzzle *puzzle(int game) const;
    bool available(int game) const { return puzzle(game) != nullptr; }

    static QString sheetFileName(int game);   // "b1.bmp" .. "b4.bmp"
    // Loads the picture file of a game; false with a reason when it can't.
    // A sheet smaller than its puzzle reads is refused as a damaged one.
    bool loadSheet(int game, Bitmap &into, QString *error) const;
    bool sheetFits(int game, const Bitmap &sheet) const;

    // Start-up: loads the sheet of the game and sizes WorkBitmap (false with
    // a reason on failure), then marks all games not set up and sets up this one.
    bool start(int game, QString *error);
    // A sheet read ahead from the file at path (the program reads the first
    // one while the window system starts up): start() takes it instead of
    // reading that file again.
    void offerSheet(const QString &path, Bitmap sheet);

    std::uint8_t GameIndex = 0;
    std::array<std::uint8_t, kGames> GameStatus{gsNotSetUp, gsNotSetUp, gsNotSetUp, gsNotSetUp};
    std::array<std::int32_t, kGames> GameClock{};
    QString ScoreKey;

    // The level of a game: its puzzle's, or the stored one while it has none.
    std::int32_t level(int game) const;
    void setLevel(int game, std::int32_t level);
    // The second stored choice of a game (RODE's colours), kept the same way.
    std::int32_t setting(int game) const;
    void setSetting(int game, std::int32_t setting);

    // Toolbar and playing-area handlers.
    void SelectGame(int game);
    void MixBtnClick();
    void OptionBtnMouseDown(int button) override;
    void PauseBtnClick();
    void HelpBtnClick(bool germanTopic);
    void HighScoreBtnClick();
    void MakeScoreKey();
    // The best-times list of a game and level ("glog01", "rond10").
    static QString scoreKeyOf(int game, std::int32_t level);
    void boxPaint();
    void boxMouseDown(int button, int x, int y);
    void TimerTimer();

    // Undo and redo replay a turn of the current deal as a press of it would
    // (the clock runs on); both act only while the game runs. Restart deals
    // the same board again, asking first like Mix.
    void Undo();
    void Redo();
    void Restart();
    // Deals board `number` at the current puzzle and level, asking first
    // like Mix unless the window asked already (before it asked for the
    // number). The deal counts as typed in. False when the player kept the
    // running game or the number lies outside 1..kMaxDealNumber.
    bool PlayDeal(std::uint32_t number, bool giveUpAsked = false);
    const History &history(int game) const { return history_[game]; }
    History &history(int game) { return history_[game]; }
    // The help window at the current puzzle's own topic.
    void PuzzleHelp(bool germanTopic);

    // Sound and music: the effects play only while the sound switch is on;
    // the tick keeps the music going (none attached: no music).
    bool SoundOn = true;
    void setMusic(Music *music) { music_ = music; }
    // Music should be sounding, so the clock timer has to run for it.
    bool musicWanted() const;

    // A deal in which a hint was used: its solve shows the best-times list
    // only as a plain view. A new deal (shuffle, level, set-up) clears it.
    void markHelped()
    {
        marks_[GameIndex].helped = true;
        ++marks_[GameIndex].hints;
    }
    bool helped() const { return marks_[GameIndex].helped; }
    DealMarks &marks(int game) { return marks_[game]; }
    const DealMarks &marks(int game) const { return marks_[game]; }

    // Services the puzzles call.
    void PlayEffect(int effect) override
    {
        if (SoundOn)
            ui_.playEffect(effect);
    }
    void Delay(std::uint32_t ms) override { ui_.delay(ms); }
    void PuzzleSolved() override;
    void timboxPaint() override;
    std::uint8_t status() const override { return GameStatus[GameIndex]; }
    void setStatus(std::uint8_t s) override
    {
        GameStatus[GameIndex] = s;
        ui_.updateTimer();
    }
    std::int32_t clock() const override { return GameClock[GameIndex]; }
    void addClock(std::int32_t units) override { GameClock[GameIndex] += units; }
    // A running game brought back from an earlier run: its clock stands at
    // the time it showed until the player's next turn (a press, an undo or
    // a redo), as after a pause. The clock timer runs only while the
    // current game's clock does.
    void holdClock(int game) { clockHeld_[game] = true; }
    bool clockHeld(int game) const { return clockHeld_[game]; }
    bool clockRunning() const { return status() == gsRunning && !clockHeld_[GameIndex]; }
    // The puzzles deal from the current deal's own generator (beginDeal).
    RandomSource &random() override { return dealRandom_; }
    const Bitmap &SpriteSheet() const override { return sheet_; }
    Bitmap &StampableSheet() override { return sheet_; }
    Bitmap &WorkBitmap() override { return work_; }
    Bitmap &box() override { return box_; }
    void moveMade(Move m) override
    {
        history_[GameIndex].record(m);
        releaseClock();
        ++marks_[GameIndex].moves;
        notify(PlayWatcher::Change::Move);
    }

    // Watchers are told of every change to a deal (PlayWatcher.h); they
    // outlive the play cycle's use of them or are removed first.
    void addWatcher(PlayWatcher *w) { watchers_.push_back(w); }
    void removeWatcher(PlayWatcher *w);

private:
    Puzzle &current() const { return *puzzles_[GameIndex]; }
    // Mix, level change and restart: asked first while the game runs, then
    // `deal`, and the game starts afresh (clock 0, shuffled, no history).
    // False when the player kept the running game.
    template <class Deal>
    bool newDeal(Deal deal, bool sameDeal, bool ask = true);
    void openHelpAt(const QString &topic);
    void notify(PlayWatcher::Change change);
    void releaseClock();
    // Fresh marks for a new deal of `game` and its generator seeded: with
    // the typed number, else one drawn from the program's source.
    void beginDeal(int game, std::optional<std::uint32_t> typed = std::nullopt);

    ShellUi &ui_;
    RandomSource &random_;
    Random dealRandom_;
    Bitmap &box_;
    Bitmap &timbox_;
    const Bitmap &digits_;
    QString programDir_;
    Music *music_ = nullptr;
    Bitmap sheet_;
    QString offeredPath_;
    Bitmap offered_;
    Bitmap work_;
    std::array<std::unique_ptr<Puzzle>, kGames> puzzles_;
    std::array<std::int32_t, kGames> storedLevel_{1, 1, 1, 1};
    std::array<std::optional<std::int32_t>, kGames> storedSetting_{};
    std::array<History, kGames> history_;
    std::array<DealMarks, kGames> marks_{};
    std::array<bool, kGames> clockHeld_{};
    std::vector<PlayWatcher *> watchers_;
};

} // namespace quirlo
