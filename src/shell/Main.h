#pragma once
// The main window: toolbar, time display and playing area, the settings, and
// the dialogs of a run. The play itself lives in PlayCycle (play/); the
// toolbar is built in Toolbar.cpp.
#include "platform/audio/AudioModules.h"
#include "platform/audio/MusicPlayer.h"
#include "platform/graphics/PaintBox.h"
#include "platform/help/HelpViewer.h"
#include "platform/settings/SettingsStore.h"
#include "shell/Settings.h"
#include "shell/play/Music.h"
#include "shell/play/PlayCycle.h"

#include <QFrame>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <array>
#include <memory>

class QButtonGroup;

namespace quirlo {

// The window at 1x: the toolbar above the playing area.
constexpr int kToolPanelHeight = 33;
constexpr int kBoxWidth = 500;
constexpr int kBoxHeight = 333;

class BoardOverlay;
class GameKeeper;
class DealNumberDlg;
class PlayRecord;
class RecordStore;
class ShortestSolution;
class StatsWindow;
class GuideCard;
class HintControl;
class KeyboardPlay;
class Preview;
class TAboutBox;
class TDoneDlg;
class TEndGameDlg;
class THighscoreDlg;
class TNewGameDlg;
class TPauseDlg;
class TTongueDlg;
class WindowFit;

// A toolbar button that acts on the press of any mouse button.
class PressButton : public QToolButton {
    Q_OBJECT
public:
    using QToolButton::QToolButton;
signals:
    void pressedWith(int button);   // 0 left, 1 right, 2 middle
protected:
    void mousePressEvent(QMouseEvent *e) override;
};

class TMainForm : public QWidget, public ShellUi {
    Q_OBJECT
public:
    // The settings store and the folder of the program's files are passed in
    // so tests can run the window against their own.
    TMainForm(SettingsStore &store, QString programDir, RandomSource &random);
    ~TMainForm() override;

    // Builds the state; false (after the memory message) when the picture
    // file of the remembered game cannot be loaded: the program then ends.
    bool FormCreate();
    // From here on the window has its dialogs. Each is made at its first use
    // through dialog() and then lives as long as the window, so start-up
    // builds none of them. Before this call there are none and the window
    // asks nothing (tests use that).
    void createDialogs() { dialogsOn_ = true; }

    // The clock timer runs only while it has work: the current game is
    // running, or music is wanted. Call after anything that changes either.
    void updateTimer() override;
    bool timerActive() const { return Timer.isActive(); }

    PlayCycle &cycle() { return *cycle_; }
    // Before FormCreate: plays the music through this player instead of the
    // synthesizer (tests).
    void setMusicPlayer(std::unique_ptr<MusicPlayer> player) { musicPlayer_ = std::move(player); }
    Music *music() const { return music_.get(); }
    // Before FormCreate: the games in progress come back from it at start
    // and go into it at quit (none in tests: every start deals anew).
    void setGameKeeper(GameKeeper *keeper) { keeper_ = keeper; }
    const Settings &settings() const { return settings_; }

    // Toolbar handlers.
    void SetHints();
    void PlaceRulesShape();
    void InfoBtnClick();
    void ZintarBtnClick();
    // Says that no browser opened the maker's page, with the address to copy.
    void noBrowser();
    void ExitBtnClick() { close(); }
    void TongueBtnClick();
    void MidiBtnClick();
    // The record of play: the statistics window (Ctrl+T) and a deal by its
    // number (Ctrl+G), both also in the toolbar's menu.
    void StatsClick();
    void PlayDealClick();
    // The time display's tooltip: the deal's number and its moves.
    QString timeTooltip() const;

    // True when the settings could not be saved at close (the player was told).
    bool saveFailed() const { return saveFailed_; }
    // What the player is told once the window shows: the settings file could
    // not be read (empty when it could).
    QString startWarning() const;

    // Reads the stored position and moves the window there (or centres it).
    void placeFromRecord();

    // Whole-number zoom 1..4 of the window and its dialogs, at once and
    // without touching the game in progress.
    void setZoom(int factor);

    QToolButton *button(const char *name) const;
    BoardOverlay *overlay() const { return overlay_; }
    GuideCard *guide() const { return guide_; }
    QRect RulesShape() const { return rulesRect_; }
    QString rulesHint() const { return rulesHint_; }

    static const QString kHomePage;

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    // ShellUi
    void setTimerEnabled(bool on) override;
    bool askGiveUp() override;
    void showPause() override;
    void showSolved() override;
    void showBestTimes(const QString &scoreKey, std::int32_t time) override;
    void openHelp(const QString &topic) override;
    void playEffect(int effect) override;
    void delay(std::uint32_t ms) override;
    void gameSelected() override;
    void boardReplaced() override;
    void sheetLoadFailed(const QString &message) override;

    // The dialog in slot, made at its first use; null before createDialogs().
    template <class Dlg, class... Args>
    Dlg *dialog(std::unique_ptr<Dlg> &slot, Args &&...args)
    {
        if (!slot && dialogsOn_)
            slot = std::make_unique<Dlg>(this, std::forward<Args>(args)...);
        return slot.get();
    }

    void FormActivate();
    void FormClose();
    void startAudio();   // at the first paint
    void requestEffects();
    void buildToolbar();
    void zoomMenu(const QPoint &globalPos);
    QToolButton *makeButton(const char *name, int x, int width, const QString &picture);

    SettingsStore &store_;
    QString programDir_;
    Settings settings_;
    Settings loaded_;   // as the run began: the quit saves what differs
    Bitmap digitStrip_;
    std::unique_ptr<PlayCycle> cycle_;
    GameKeeper *keeper_ = nullptr;
    QTimer Timer;
    std::unique_ptr<MusicPlayer> musicPlayer_;
    std::unique_ptr<Music> music_;
    std::unique_ptr<Effects> effects_;
    int pendingEffect_ = -1;   // asked for before the effects' module came
    DeferredMusicPlayer *lateMusic_ = nullptr;   // musicPlayer_ until its module arrives
    std::unique_ptr<AudioModuleLoader> audio_;
    HelpViewer help_;
    WindowFit *fit_ = nullptr;   // the window's size and zoom on its screen
    bool FirstActivation = false;
    bool zintarLinkOn_ = true;
    bool closing_ = false;
    bool dialogsOn_ = false;
    bool audioDue_ = false;   // the sound modules are asked for (after the first paint)
    bool timerHeld_ = false;   // stopped around something modal
    bool saveFailed_ = false;

    QFrame *ToolPanel = nullptr;
    QLabel *TimeLabel = nullptr;
    PaintBox *timbox = nullptr;
    PaintBox *box = nullptr;
    QButtonGroup *gameGroup_ = nullptr;
    QToolButton *MixBtn = nullptr, *PauseBtn = nullptr, *soundbtn = nullptr,
                *MidiBtn = nullptr, *HighScoreBtn = nullptr, *ExitBtn = nullptr, *DurevBtn = nullptr,
                *ZedUziBtn = nullptr, *RodeBtn = nullptr, *RazidBtn = nullptr, *TongueBtn = nullptr,
                *HelpBtn = nullptr, *InfoBtn = nullptr, *ZintarBtn = nullptr;
    PressButton *OptionBtn = nullptr;
    std::array<QToolButton *, kGames> gameButtons_{};
    QRect rulesRect_;
    QString rulesHint_;
    BoardOverlay *overlay_ = nullptr;
    GuideCard *guide_ = nullptr;
    Preview *preview_ = nullptr;
    KeyboardPlay *keys_ = nullptr;
    HintControl *hints_ = nullptr;
    ShortestSolution *shortest_ = nullptr;

    std::unique_ptr<TAboutBox> AboutBox;
    std::unique_ptr<TDoneDlg> DoneDlg;
    std::unique_ptr<TEndGameDlg> EndGameDlg;
    std::unique_ptr<THighscoreDlg> HighscoreDlg;
    std::unique_ptr<TNewGameDlg> NewGameDlg;
    std::unique_ptr<TPauseDlg> PauseDlg;
    std::unique_ptr<TTongueDlg> TongueDlg;
    std::unique_ptr<StatsWindow> StatsDlg;
    std::unique_ptr<DealNumberDlg> DealDlg;
    std::unique_ptr<RecordStore> record_;      // opened at the first finished deal
    std::unique_ptr<PlayRecord> playRecord_;
};

} // namespace quirlo
