#include "shell/Main.h"

#include "assist/Guide.h"
#include "assist/HintControl.h"
#include "assist/KeyboardPlay.h"
#include "assist/Overlay.h"
#include "assist/Preview.h"
#include "assist/Shortest.h"
#include "besttimes/P_high.h"
#include "language/ClockWords.h"
#include "language/FileMessages.h"
#include "language/Language.h"
#include "platform/system/Desktop.h"
#include "platform/system/Ticks.h"
#include "record/DealNumberDlg.h"
#include "record/PlayRecord.h"
#include "record/StatsWindow.h"
#include "puzzles/Dinker.h"
#include "puzzles/Durev.h"
#include "puzzles/Razid.h"
#include "puzzles/Zeduzi.h"
#include "resources/Resources.h"
#include "resources/Sounds.h"
#include "resume/GameKeeper.h"
#include "shell/AboutBox.h"
#include "shell/Keys.h"
#include "shell/P_done.h"
#include "shell/P_end.h"
#include "shell/P_new.h"
#include "shell/P_pause.h"
#include "shell/Splasher.h"
#include "shell/Tongdlg.h"
#include "window/DialogFrame.h"
#include "window/FirstInput.h"
#include "window/WindowFit.h"
#include "window/Zoom.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QCloseEvent>
#include <QDir>
#include <QHelpEvent>
#include <QLocale>
#include <QScreen>
#include <QShortcut>
#include <QToolTip>
#include <algorithm>
#include <limits>

namespace quirlo {

const QString TMainForm::kHomePage = QStringLiteral("https://zintar.example/");

namespace {

// The time display's tooltip, made when it shows: the clock's count in words.
QString timeTooltip(std::int32_t clock)
{
    return clockInWords(clock, german());
}

} // namespace

TMainForm::TMainForm(SettingsStore &store, QString programDir, RandomSource &random)
    : store_(store), programDir_(std::move(programDir))
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Quirlo V1.2"));
    setWindowIcon(windowIcon());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    fit_ = new WindowFit(this, QSize(kBoxWidth, kToolPanelHeight + kBoxHeight));

    buildToolbar();
    box = new PaintBox(kBoxWidth, kBoxHeight, this);
    box->setObjectName(QStringLiteral("box"));
    box->move(0, kToolPanelHeight);
    box->installEventFilter(this);
    box->setMouseTracking(false);

    digitStrip_.assign(resourceBitmap(rbDigitStrip));
    cycle_ = std::make_unique<PlayCycle>(*this, random, box->canvas(), timbox->canvas(), digitStrip_, programDir_);
    cycle_->setPuzzle(0, std::make_unique<Durev>(*cycle_));
    cycle_->setPuzzle(3, std::make_unique<Razid>(*cycle_));
    cycle_->setPuzzle(1, std::make_unique<Zeduzi>(*cycle_));
    cycle_->setPuzzle(2, std::make_unique<Dinker>(*cycle_));

    box->onPaint = [this] { cycle_->boxPaint(); };
    box->onMouseDown = [this](int button, int x, int y) { cycle_->boxMouseDown(button, x, y); };
    timbox->onPaint = [this] { cycle_->timboxPaint(); };
    timbox->installEventFilter(this);
    TimeLabel->installEventFilter(this);
    // Over the playing area, never in its canvas: what a press would turn,
    // keyboard play, and the card of a puzzle's first visit.
    overlay_ = new BoardOverlay(box, *cycle_);
    guide_ = new GuideCard(box, this);
    preview_ = new Preview(box, overlay_, *cycle_, this);
    keys_ = new KeyboardPlay(this, box, overlay_, *cycle_);
    hints_ = new HintControl(box, overlay_, *cycle_);
    // Every finished deal goes to the record; the file opens only then.
    record_ = std::make_unique<RecordStore>(RecordStore::defaultPath());
    playRecord_ = std::make_unique<PlayRecord>(*cycle_, *record_);
    shortest_ = new ShortestSolution(*cycle_);
    playRecord_->onTrouble = [this](const QString &message) {
        // After the solve's own dialogs, once a run; play goes on.
        QTimer::singleShot(0, this, [this, message] {
            setTimerEnabled(false);
            errorBox(this, QStringLiteral("Quirlo V1.2"), message);
            setTimerEnabled(true);
        });
    };
    timbox->installEventFilter(this);

    Timer.setInterval(200);
    connect(&Timer, &QTimer::timeout, this, [this] { cycle_->TimerTimer(); });

    // Ctrl+= too: on many keyboards "+" needs Shift.
    for (const QKeySequence &k : {QKeySequence(QKeySequence::ZoomIn), QKeySequence(Qt::CTRL | Qt::Key_Equal)})
        connect(new QShortcut(k, this), &QShortcut::activated, this, [this] { setZoom(zoomFactor() + 1); });
    connect(new QShortcut(QKeySequence::ZoomOut, this), &QShortcut::activated, this,
            [this] { setZoom(zoomFactor() - 1); });
    installKeys(this, *cycle_);
    installHintKeys(this, *hints_);
    ToolPanel->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ToolPanel, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { zoomMenu(ToolPanel->mapToGlobal(p)); });
    // The right button on Option changes the level; no menu after it.
    OptionBtn->setContextMenuPolicy(Qt::PreventContextMenu);
    installZoomFilter();
    installDialogFrameGuard();
    zoomWindow(this);
}

TMainForm::~TMainForm()
{
    // The window's own teardown still sends events (deactivation, hiding);
    // the watchers that read the play cycle go before it does.
    if (keeper_)
        keeper_->detach();
    playRecord_.reset();
    delete shortest_;
    delete hints_;
    delete keys_;
    delete preview_;
}

bool TMainForm::FormCreate()
{
    help_.setHelpFile(programDir_ + QStringLiteral("QRLO.HLP"));

    settings_ = loaded_ = loadSettings(store_);
    tongue = settings_.tongue;
    // Settings that cannot be read cannot keep a language either: the
    // desktop's, rather than the first-start question at every start.
    if (store_.loadError().kind != SaveError::None && tongue == -1)
        tongue = QLocale::system().language() == QLocale::German ? 1 : 0;
    // A game outside the four, or one this build lacks, starts DUREV.
    // The game the player was in last, even after a crash, else the stored one.
    int game = keeper_ && keeper_->lastGame() ? *keeper_->lastGame() : settings_.mode;
    if (!cycle_->available(game))
        game = 0;
    cycle_->setLevel(0, settings_.gmode);
    cycle_->setLevel(1, settings_.hmode);
    cycle_->setLevel(2, settings_.dmode);
    cycle_->setLevel(3, settings_.rmode);
    cycle_->setSetting(2, settings_.pmode);
    soundbtn->setChecked(settings_.sound);
    cycle_->SoundOn = settings_.sound;
    MidiBtn->setChecked(settings_.music);
    // Missing or not a number: none stored, the screen picks one.
    constexpr int kNone = std::numeric_limits<int>::min();
    fit_->start(store_.readInteger(kCommon, QStringLiteral("zoom"), kNone) != kNone ? settings_.zoom : 0);
    preview_->setEnabled(settings_.preview);
    guide_->setSeen(settings_.guide);

    QString why;
    if (!cycle_->start(game, &why)) {
        errorBox(nullptr, QStringLiteral("Quirlo V1.2"),
                 pick("Zuwenig Speicher! Programm wird beendet.", "Not enough memory! Programm aborted.") +
                     QStringLiteral("\n\n") + why);
        return false;
    }
    if (keeper_) {
        keeper_->onFailure = [this](const SaveError &error) {
            setTimerEnabled(false);
            errorBox(this, QStringLiteral("Quirlo V1.2"), keepFailureText(error));
            setTimerEnabled(true);
        };
        keeper_->restore(*cycle_);
    }
    gameButtons_[game]->setChecked(true);
    for (int g = 0; g < kGames; ++g)
        gameButtons_[g]->setEnabled(cycle_->available(g));

    // The sound players arrive in modules after the first paint (startAudio).
    if (!musicPlayer_) {
        auto late = std::make_unique<DeferredMusicPlayer>();
        lateMusic_ = late.get();
        musicPlayer_ = std::move(late);
    }
    music_ = std::make_unique<Music>(*musicPlayer_, programDir_);
    music_->down = settings_.music;
    music_->search();
    cycle_->setMusic(music_.get());
    // Without a piece the button stays as stored (down shows down) but unusable.
    MidiBtn->setEnabled(music_->enabled());

    OptionBtn->setEnabled(true);
    PlaceRulesShape();
    SetHints();
    updateTimer();
    FirstActivation = true;
    return true;
}

void TMainForm::placeFromRecord()
{
    const auto stored = parsePositionRecord(store_.readText(QStringLiteral("Common"), QStringLiteral("MainForm"), {}));
    const QScreen *screen = stored ? QGuiApplication::screenAt(*stored) : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    fit_->open(screen);
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    // Before the window is shown its frame is not known yet; assume a plain title bar.
    QSize frame = frameGeometry().size();
    if (!isVisible() || frame == size())
        frame = size() + QSize(2, 24);
    move(placeWindow(stored, frame, area));
}

void TMainForm::setZoom(int factor)
{
    fit_->choose(factor);
}

void TMainForm::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Without dialogs there is nothing to show at the first activation.
    if (!dialogsOn_)
        FirstActivation = false;
    // The splash waits for the window's first paint (see eventFilter), so
    // the player sees the whole window at once; this is only the fallback
    // for a window that is never painted.
    if (FirstActivation)
        QTimer::singleShot(1000, this, [this] { FormActivate(); });
}

void TMainForm::FormActivate()
{
    if (!FirstActivation)
        return;
    FirstActivation = false;
    if (dialogsOn_) {
        // Made now and dropped after its one showing: its 3 s timer would
        // otherwise wake the program for the rest of the run.
        TSplash splash(this);
        splash.exec();
    }
    if (dialogsOn_ && !startWarning().isEmpty())
        errorBox(this, QStringLiteral("Quirlo V1.2"), startWarning());
    if (tongue == -1) {
        if (TTongueDlg *d = dialog(TongueDlg)) {
            d->exec();
            SetHints();
        }
    }
    if (dialogsOn_)
        guide_->showFirstVisit(cycle_->GameIndex);
}

void TMainForm::closeEvent(QCloseEvent *e)
{
    if (closing_) {
        e->accept();
        return;
    }
    setTimerEnabled(false);
    TEndGameDlg *quit = dialog(EndGameDlg);
    const bool yes = !quit || quit->exec() == QDialog::Accepted;
    setTimerEnabled(true);
    if (!yes) {
        e->ignore();
        return;
    }
    FormClose();
    closing_ = true;
    e->accept();
}

void TMainForm::FormClose()
{
    closing_ = true;
    updateTimer();
    help_.quit();
    settings_.tongue = tongue;
    settings_.mode = cycle_->GameIndex;
    settings_.gmode = cycle_->level(0);
    settings_.hmode = cycle_->level(1);
    settings_.dmode = cycle_->level(2);
    settings_.rmode = cycle_->level(3);
    settings_.pmode = cycle_->setting(2);
    settings_.sound = soundbtn->isChecked();
    settings_.music = MidiBtn->isChecked();
    settings_.zoom = fit_->chosen();
    settings_.preview = preview_->enabled();
    settings_.guide = guide_->seen();
    // The games in progress first: they matter more than the window's place.
    if (keeper_)
        keeper_->flush();
    // Only what this run changed, onto the file as another copy may have left it.
    store_.refresh();
    saveSettings(store_, settings_, &loaded_);
    if (canPlaceWindows())
        store_.writeText(QStringLiteral("Common"), QStringLiteral("MainForm"),
                         makePositionRecord(isMinimized() ? 2 : 1, fit_->normalFrame()));
    // A lost save is lost data: say so, with the file and the reason, then
    // end. Settings unreadable from the start were named then, once.
    if (!store_.sync() && store_.loadError().kind == SaveError::None) {
        saveFailed_ = true;
        errorBox(this, QStringLiteral("Quirlo V1.2"), saveFailureText(store_.lastError()));
    }
}

QString TMainForm::startWarning() const
{
    return store_.loadError().kind == SaveError::None ? QString() : loadFailureText(store_.loadError());
}

bool TMainForm::eventFilter(QObject *o, QEvent *e)
{
    // The sound modules load once this first picture is out: their libraries
    // would otherwise be mapped while it is drawn.
    if (o == box && e->type() == QEvent::Paint && !audioDue_) {
        audioDue_ = true;
        QTimer::singleShot(0, this, [this] { startAudio(); });
    }
    if (o == box && e->type() == QEvent::Paint && FirstActivation)
        QTimer::singleShot(0, this, [this] { FormActivate(); });
    if (o == box && e->type() == QEvent::ToolTip) {
        auto *he = static_cast<QHelpEvent *>(e);
        const int z = box->scale();
        if (rulesRect_.contains(QPoint(he->pos().x() / z, he->pos().y() / z)))
            QToolTip::showText(he->globalPos(), rulesHint_, box,
                               QRect(rulesRect_.topLeft() * z, rulesRect_.size() * z));
        else
            QToolTip::hideText();
        return true;
    }
    if ((o == timbox || o == TimeLabel) && e->type() == QEvent::ToolTip) {
        QToolTip::showText(static_cast<QHelpEvent *>(e)->globalPos(), timeTooltip(), static_cast<QWidget *>(o));
        return true;
    }
    return QWidget::eventFilter(o, e);
}

QString TMainForm::timeTooltip() const
{
    const DealMarks &m = cycle_->marks(cycle_->GameIndex);
    return quirlo::timeTooltip(cycle_->clock()) + QLatin1Char('\n') +
           pick("Spiel Nr. %1 – %2 Züge", "Deal %1 – %2 moves").arg(m.deal).arg(m.moves);
}

void TMainForm::StatsClick()
{
    setTimerEnabled(false);
    if (StatsWindow *d = dialog(StatsDlg, *playRecord_, *record_, [this](int puzzle, int level) {
            // The fifth row, once the list is full.
            std::int32_t fifth = 0;
            for (int row = 0; row < kBestTimeRows; ++row) {
                const std::int32_t t = readBestTime(store_.readText(QStringLiteral("highscore"),
                                                                    PlayCycle::scoreKeyOf(puzzle, level) +
                                                                        QString::number(row),
                                                                    QString()))
                                           .time;
                if (t == 0)
                    return 0;
                fifth = std::max(fifth, t);
            }
            return fifth;
        })) {
        const int g = cycle_->GameIndex;
        d->load({g, cycle_->level(g), g == 2 ? cycle_->setting(g) : 0});
        d->exec();
    }
    setTimerEnabled(true);
}

void TMainForm::PlayDealClick()
{
    setTimerEnabled(false);
    // The give-up question first, as for a new shuffle; a number cancelled
    // after it leaves the running deal as it was.
    const bool running = cycle_->status() == gsRunning;
    if (running && !askGiveUp()) {
        setTimerEnabled(true);
        return;
    }
    DealNumberDlg *d = dialog(DealDlg);
    const std::optional<std::uint32_t> number = d ? d->ask() : std::nullopt;
    setTimerEnabled(true);
    if (number)
        cycle_->PlayDeal(*number, running);
}

void TMainForm::InfoBtnClick()
{
    setTimerEnabled(false);
    if (TAboutBox *d = dialog(AboutBox))
        d->exec();
    setTimerEnabled(true);
}

void TMainForm::ZintarBtnClick()
{
    if (!zintarLinkOn_)
        return;
    openAddress(kHomePage, this, [this] { noBrowser(); });
}

void TMainForm::noBrowser()
{
    // No browser came up: the address to copy instead, in the player's language.
    QMessageBox box(QMessageBox::Information, QStringLiteral("Quirlo V1.2"),
                    pick("Es konnte kein Webbrowser geöffnet werden. Die Seite des Herstellers finden Sie "
                         "unter\n\n%1\n\nDie Adresse lässt sich markieren und kopieren.",
                         "No web browser could be opened. The maker's page is at\n\n%1\n\n"
                         "You can select and copy the address.")
                        .arg(kHomePage),
                    QMessageBox::Ok, this);
    box.setFont(zoomedFont(box.font()));
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QPushButton *copy = box.addButton(pick("Adresse kopieren", "Copy address"), QMessageBox::ActionRole);
    copy->disconnect();   // copies and leaves the message up
    connect(copy, &QPushButton::clicked, &box, [] { QGuiApplication::clipboard()->setText(kHomePage); });
    box.setEscapeButton(QMessageBox::Ok);
    setTimerEnabled(false);
    box.exec();
    setTimerEnabled(true);
}

void TMainForm::TongueBtnClick()
{
    if (TTongueDlg *d = dialog(TongueDlg))
        d->exec();
    SetHints();
}

void TMainForm::MidiBtnClick()
{
    music_->down = MidiBtn->isChecked();
    music_->MidiBtnClick();
    SetHints();
    updateTimer();
}

void TMainForm::startAudio()
{
    // Each module only when its sound may be heard: effects once the player
    // first reaches for the game (the pointer is on its way to the first
    // press by then), the synthesizer when music is wanted.
    audio_ = std::make_unique<AudioModuleLoader>();
    if (cycle_->SoundOn)
        new FirstInput(qApp, this, [this] {
            if (cycle_->SoundOn)   // switched off before any input: not yet
                requestEffects();
        });
    if (lateMusic_)
        lateMusic_->setLoader(audio_.get());
}

void TMainForm::requestEffects()
{
    if (!audio_)
        return;
    audio_->requestEffects([this](std::unique_ptr<Effects> effects) {
        effects_ = std::move(effects);
        if (effects_)
            effects_->load(soundEffects());
        if (effects_ && pendingEffect_ >= 0 && cycle_->SoundOn)
            effects_->play(pendingEffect_);
        pendingEffect_ = -1;
    });
}

// ShellUi

void TMainForm::updateTimer()
{
    // Ticks count the clock of a running game and restart finished music;
    // with neither to do, the program sleeps.
    const bool wanted = !timerHeld_ && !closing_ && (cycle_->clockRunning() || cycle_->musicWanted());
    if (!wanted)
        Timer.stop();
    else if (!Timer.isActive())
        Timer.start();
}

void TMainForm::setTimerEnabled(bool on)
{
    timerHeld_ = !on;
    updateTimer();
}

bool TMainForm::askGiveUp()
{
    TNewGameDlg *d = dialog(NewGameDlg);
    return !d || d->exec() == QDialog::Accepted;
}

void TMainForm::showPause()
{
    if (TPauseDlg *d = dialog(PauseDlg))
        d->exec();
}

void TMainForm::showSolved()
{
    if (TDoneDlg *d = dialog(DoneDlg))
        d->exec();
}

void TMainForm::showBestTimes(const QString &scoreKey, std::int32_t time)
{
    if (THighscoreDlg *d = dialog(HighscoreDlg, store_, [] { return german(); })) {
        d->saveReason = saveReasonText;
        d->ShowModal(scoreKey, time);
    }
}

void TMainForm::openHelp(const QString &topic)
{
    help_.setGerman(german());
    help_.setZoom(zoomFactor());
    help_.setBeside(this);
    if (help_.showContents())
        help_.jumpTo(topic);
}

void TMainForm::playEffect(int effect)
{
    // The sound switch is checked by the play cycle before it gets here.
    if (effects_) {
        effects_->play(effect);
    } else if (audio_) {
        // Before any input (keys sent by another program): heard on arrival.
        pendingEffect_ = effect;
        requestEffects();
    }
}

void TMainForm::delay(std::uint32_t ms)
{
    Delay(ms);
}

void TMainForm::gameSelected()
{
    gameButtons_[cycle_->GameIndex]->setChecked(true);
    PlaceRulesShape();
    OptionBtn->setEnabled(true);
    SetHints();
    box->invalidate();
    timbox->invalidate();
    update();
    guide_->close();
    if (dialogsOn_)
        guide_->showFirstVisit(cycle_->GameIndex);
}

void TMainForm::boardReplaced()
{
    overlay_->clearHint();
}

void TMainForm::sheetLoadFailed(const QString &message)
{
    setTimerEnabled(false);
    errorBox(this, QStringLiteral("Quirlo V1.2"),
             pick("Das Spiel kann nicht gewechselt werden.", "The game cannot be switched.") +
                 QStringLiteral("\n\n") + message);
    setTimerEnabled(true);
}

} // namespace quirlo
