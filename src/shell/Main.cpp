#include "shell/Main.h"

#include "besttimes/P_high.h"
#include "platform/Desktop.h"
#include "platform/Ticks.h"
#include "platform/Zoom.h"
#include "puzzles/Dinker.h"
#include "puzzles/Durev.h"
#include "puzzles/Razid.h"
#include "puzzles/Zeduzi.h"
#include "resources/Resources.h"
#include "resources/Sounds.h"
#include "shell/AboutBox.h"
#include "shell/FileMessages.h"
#include "shell/Guide.h"
#include "shell/HintControl.h"
#include "shell/KeyboardPlay.h"
#include "shell/Keys.h"
#include "shell/Language.h"
#include "shell/Overlay.h"
#include "shell/P_done.h"
#include "shell/P_end.h"
#include "shell/P_new.h"
#include "shell/P_pause.h"
#include "shell/Preview.h"
#include "shell/Splasher.h"
#include "shell/Tongdlg.h"
#include "shell/WindowFit.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDir>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QShortcut>
#include <QToolTip>
#include <algorithm>
#include <limits>

namespace quirlo {

const QString TMainForm::kHomePage = QStringLiteral("https://zintar.example/");

namespace {

constexpr int kToolPanelHeight = 33;
constexpr int kBoxWidth = 500;
constexpr int kBoxHeight = 333;

struct Hint {
    const char *name;
    const char *de;
    const char *en;
};

// Buttons whose hint does not depend on their state.
const Hint kHints[] = {
    {"MixBtn", "Ich fang neu an.", "I start again."},
    {"OptionBtn", "Gibts da kein anderes Muster?", "Are there more patterns?"},
    {"PauseBtn", "Ich brauch eine kurze Pause.", "I need a break."},
    {"HighScoreBtn", "Wer sind die Besten?", "Who are the best?"},
    {"ExitBtn", "Ich hab genug!", "I have enough!"},
    {"DurevBtn", "Zum Glück gibts DUREV.", "DUREV teases my brain"},
    {"ZedUziBtn", "Jetzt knack ich schnell ZEDUZI.", "I quickly solve ZEDUZI."},
    {"RodeBtn", "RODE gibt mir zu denken.", "RODE makes my brain work."},
    {"RazidBtn", "RAZID fordert mich heraus.", "RAZID challenges me."},
    {"TongueBtn", "I don't speak german.", "Ich spreche nicht englisch."},
    {"HelpBtn", "Ich laß mir unter die Arme greifen.", "I need help."},
    {"InfoBtn", "Wer hat diese Spiele nur verbrochen?", "Who's the ZINTAR inventor?"},
    {"ZintarBtn", "Hurra, es gibt noch mehr Zintar.", "Hurrah, there are more ZINTAR."},
};

struct RulesPlace {
    QRect rect;
    const char *de;
    const char *en;
};

const RulesPlace kRules[kGames] = {
    {QRect(353, 187, 126, 126), "Klicke auf die GLOGGS. Stelle alle Zeiger nach oben.",
     "Click the GLOGGS. Let all pointers show upwards."},
    {QRect(320, 22, 160, 132), "Laß die ZEDUZI-Bälle rollen, bis alle Bälle\rauf der richtigfärbigen Plattform liegen.",
     "Let the ZEDUZI-balls roll, until each ball\rlays on a platform of the same color."},
    {QRect(373, 236, 114, 85), "Drehe die RODE-Scheiben, bis die Knöpfe an\rsich gegenüberstehenden Kanten gleich sind.",
     "Rotate the RODE-plates. Buttons, which\rlay next to each other, must look same."},
    {QRect(317, 223, 165, 70), "Verschiebe die RAZID-Plättchen, bis das Muster erreicht ist.",
     "Move the discs, until the RAZID looks like the pattern."},
};

// Tool-tips break lines at \n; the hint texts use carriage returns.
QString hintText(const char *de, const char *en)
{
    QString s = pick(de, en);
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

// A picture whose bottom-left pixel marks the transparent colour.
QPixmap keyed(const QImage &img)
{
    if (img.isNull())
        return {};
    QImage a = img.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = a.pixel(0, a.height() - 1);
    for (int y = 0; y < a.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(a.scanLine(y));
        for (int x = 0; x < a.width(); ++x)
            if ((line[x] & 0xffffff) == (key & 0xffffff))
                line[x] = 0;
    }
    return QPixmap::fromImage(a);
}

QIcon buttonIcon(const QString &name, bool hasDisabledImage)
{
    const QImage img = buttonPicture(name);
    QIcon icon;
    if (img.isNull())
        return icon;
    if (!hasDisabledImage) {
        icon.addPixmap(keyed(img));
        return icon;
    }
    const int w = img.width() / 2;
    icon.addPixmap(keyed(img.copy(0, 0, w, img.height())), QIcon::Normal);
    icon.addPixmap(keyed(img.copy(w, 0, w, img.height())), QIcon::Disabled);
    return icon;
}

} // namespace

void PressButton::mousePressEvent(QMouseEvent *e)
{
    int b = -1;
    switch (e->button()) {
    case Qt::LeftButton: b = 0; break;
    case Qt::RightButton: b = 1; break;
    case Qt::MiddleButton: b = 2; break;
    default: break;
    }
    QToolButton::mousePressEvent(e);
    if (b >= 0 && isEnabled()) {
        emit pressedWith(b);
        // A dialog may have taken the release; don't leave the button stuck down.
        setDown(false);
    }
}

TMainForm::TMainForm(SettingsStore &store, QString programDir, RandomSource &random)
    : store_(store), programDir_(std::move(programDir))
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Quirlo V1.2"));
    setWindowIcon(appIcon());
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
    // Over the playing area, never in its canvas: what a press would turn,
    // keyboard play, and the card of a puzzle's first visit.
    overlay_ = new BoardOverlay(box, *cycle_);
    guide_ = new GuideCard(box, this);
    preview_ = new Preview(box, overlay_, *cycle_, this);
    keys_ = new KeyboardPlay(this, box, overlay_, *cycle_);
    hints_ = new HintControl(box, overlay_, *cycle_);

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
    zoomWindow(this);
}

TMainForm::~TMainForm()
{
    // The window's own teardown still sends events (deactivation, hiding);
    // the watchers that read the play cycle go before it does.
    delete hints_;
    delete keys_;
    delete preview_;
}

QToolButton *TMainForm::makeButton(const char *name, int x, int width, const QString &picture)
{
    auto *b = new QToolButton(ToolPanel);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setGeometry(x, 4, width, 25);
    b->setIcon(buttonIcon(picture, picture == QLatin1String("mix") || picture == QLatin1String("sound") ||
                                       picture == QLatin1String("music")));
    const QImage img = buttonPicture(picture);
    if (!img.isNull()) {
        const bool twoImages = img.width() >= 2 * img.height();
        b->setIconSize(QSize(twoImages ? img.width() / 2 : img.width(), img.height()));
    }
    return b;
}

void TMainForm::buildToolbar()
{
    ToolPanel = new QFrame(this);
    ToolPanel->setObjectName(QStringLiteral("ToolPanel"));
    ToolPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    ToolPanel->setLineWidth(1);
    ToolPanel->setGeometry(0, 0, kBoxWidth, kToolPanelHeight);
    ToolPanel->setAutoFillBackground(true);

    MixBtn = makeButton("MixBtn", 4, 25, QStringLiteral("mix"));
    OptionBtn = new PressButton(ToolPanel);
    OptionBtn->setObjectName(QStringLiteral("OptionBtn"));
    OptionBtn->setAutoRaise(true);
    OptionBtn->setFocusPolicy(Qt::NoFocus);
    OptionBtn->setGeometry(28, 4, 25, 25);
    OptionBtn->setIcon(buttonIcon(QStringLiteral("option"), false));
    OptionBtn->setIconSize(QSize(18, 18));
    PauseBtn = makeButton("PauseBtn", 52, 25, QStringLiteral("pause"));
    soundbtn = makeButton("soundbtn", 76, 25, QStringLiteral("sound"));
    MidiBtn = makeButton("MidiBtn", 100, 24, QStringLiteral("music"));
    HighScoreBtn = makeButton("HighScoreBtn", 124, 25, QStringLiteral("best"));
    ExitBtn = makeButton("ExitBtn", 148, 25, QStringLiteral("exit"));
    DurevBtn = makeButton("DurevBtn", 176, 25, QStringLiteral("durev"));
    ZedUziBtn = makeButton("ZedUziBtn", 200, 25, QStringLiteral("zeduzi"));
    RodeBtn = makeButton("RodeBtn", 224, 25, QStringLiteral("rode"));
    RazidBtn = makeButton("RazidBtn", 248, 25, QStringLiteral("razid"));
    TongueBtn = makeButton("TongueBtn", 396, 24, QStringLiteral("tongue"));
    HelpBtn = makeButton("HelpBtn", 420, 25, QStringLiteral("help"));
    InfoBtn = makeButton("InfoBtn", 444, 25, QStringLiteral("info"));
    ZintarBtn = makeButton("ZintarBtn", 468, 29, QStringLiteral("zintar"));

    soundbtn->setCheckable(true);
    MidiBtn->setCheckable(true);
    gameButtons_ = {DurevBtn, ZedUziBtn, RodeBtn, RazidBtn};
    gameGroup_ = new QButtonGroup(this);
    gameGroup_->setExclusive(true);
    for (int g = 0; g < kGames; ++g) {
        gameButtons_[g]->setCheckable(true);
        gameGroup_->addButton(gameButtons_[g], g);
    }

    // The time display: a lowered bevel around a black field.
    auto *bevel = new QFrame(ToolPanel);
    bevel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    bevel->setLineWidth(1);
    bevel->setGeometry(275, 4, 120, 26);
    auto *field = new QFrame(ToolPanel);
    field->setGeometry(276, 5, 117, 24);
    // Palettes, not style sheets: the first style sheet would bring in the
    // whole style-sheet engine, a cost at every start for two colours.
    QPalette fieldColours = field->palette();
    fieldColours.setColor(QPalette::Window, Qt::black);
    field->setPalette(fieldColours);
    field->setAutoFillBackground(true);
    TimeLabel = new QLabel(ToolPanel);
    TimeLabel->setObjectName(QStringLiteral("TimeLabel"));
    TimeLabel->setGeometry(280, 12, 33, 16);
    QPalette labelColours = TimeLabel->palette();
    labelColours.setColor(QPalette::WindowText, QColor(0x00, 0xff, 0x00));
    TimeLabel->setPalette(labelColours);
    QFont labelFont(QStringLiteral("MS Sans Serif"));
    labelFont.setPixelSize(11);
    TimeLabel->setFont(labelFont);
    timbox = new PaintBox(77, 20, ToolPanel);
    timbox->setObjectName(QStringLiteral("timbox"));
    timbox->move(312, 7);

    connect(MixBtn, &QToolButton::clicked, this, [this] { cycle_->MixBtnClick(); });
    connect(OptionBtn, &PressButton::pressedWith, this, [this](int b) { cycle_->OptionBtnMouseDown(b); });
    connect(PauseBtn, &QToolButton::clicked, this, [this] { cycle_->PauseBtnClick(); });
    connect(MidiBtn, &QToolButton::clicked, this, [this] { MidiBtnClick(); });
    connect(soundbtn, &QToolButton::toggled, this, [this](bool on) {
        cycle_->SoundOn = on;
        if (on)
            requestEffects();
    });
    connect(HighScoreBtn, &QToolButton::clicked, this, [this] { cycle_->HighScoreBtnClick(); });
    connect(ExitBtn, &QToolButton::clicked, this, [this] { ExitBtnClick(); });
    connect(TongueBtn, &QToolButton::clicked, this, [this] { TongueBtnClick(); });
    connect(HelpBtn, &QToolButton::clicked, this, [this] { cycle_->HelpBtnClick(german()); });
    connect(InfoBtn, &QToolButton::clicked, this, [this] { InfoBtnClick(); });
    connect(ZintarBtn, &QToolButton::clicked, this, [this] { ZintarBtnClick(); });
    connect(gameGroup_, &QButtonGroup::idClicked, this, [this](int g) { cycle_->SelectGame(g); });
}

QToolButton *TMainForm::button(const char *name) const
{
    return findChild<QToolButton *>(QString::fromLatin1(name));
}

bool TMainForm::FormCreate()
{
    help_.setHelpFile(programDir_ + QStringLiteral("QRLO.HLP"));

    settings_ = loadSettings(store_);
    tongue = settings_.tongue;
    // A game outside the four, or one this build lacks, starts DUREV.
    int game = settings_.mode;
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

void TMainForm::zoomMenu(const QPoint &globalPos)
{
    QMenu menu(this);
    // The keys are shown, not bound: the window's own shortcuts do the work.
    auto keys = [](QKeySequence::StandardKey k) {
        return QLatin1Char('\t') + QKeySequence(k).toString(QKeySequence::NativeText);
    };
    // Greyed: what would not fit on the screen, and all while the window fills it.
    const int most = fit_->limit();
    QAction *larger = menu.addAction(pick("Größer", "Larger") + keys(QKeySequence::ZoomIn));
    larger->setEnabled(zoomFactor() < most);
    QAction *smaller = menu.addAction(pick("Kleiner", "Smaller") + keys(QKeySequence::ZoomOut));
    smaller->setEnabled(most && zoomFactor() > kMinZoom);
    menu.addSeparator();
    QAction *sizes[kMaxZoom + 1] = {};
    for (int z = kMinZoom; z <= kMaxZoom; ++z) {
        sizes[z] = menu.addAction(QString::fromUtf8("Zoom %1×").arg(z));
        sizes[z]->setCheckable(true);
        sizes[z]->setChecked(z == zoomFactor());
        sizes[z]->setEnabled(z <= most);
    }
    menu.addSeparator();
    QAction *preview = menu.addAction(pick("Vorschau unter dem Zeiger", "Preview under the pointer"));
    preview->setCheckable(true);
    preview->setChecked(preview_->enabled());
    QAction *hint = menu.addAction(pick("Tipp", "Hint") + QStringLiteral("\tH"));
    const QAction *chosen = menu.exec(globalPos);
    if (chosen == preview)
        preview_->setEnabled(preview->isChecked());
    if (chosen == hint)
        hints_->show();
    if (chosen == larger)
        setZoom(zoomFactor() + 1);
    else if (chosen == smaller)
        setZoom(zoomFactor() - 1);
    for (int z = kMinZoom; z <= kMaxZoom; ++z)
        if (chosen && chosen == sizes[z])
            setZoom(z);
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
    saveSettings(store_, settings_);
    if (canPlaceWindows())
        store_.writeText(QStringLiteral("Common"), QStringLiteral("MainForm"),
                         makePositionRecord(isMinimized() ? 2 : 1, fit_->normalFrame()));
    // A lost save is lost data: say so, with the file and the reason, then end.
    if (!store_.sync()) {
        saveFailed_ = true;
        errorBox(this, QStringLiteral("Quirlo V1.2"), saveFailureText(store_.lastError()));
    }
}

void TMainForm::SetHints()
{
    for (const Hint &h : kHints)
        if (QToolButton *b = button(h.name))
            b->setToolTip(hintText(h.de, h.en));
    soundbtn->setToolTip(soundbtn->isChecked()
                             ? hintText("Ich schalte die Geräusche lieber aus.", "I like it without sound-effects.")
                             : hintText("Ohne Geräusche ist es doch etwas fad.", "Without sound ist is boring."));
    MidiBtn->setToolTip(MidiBtn->isChecked() ? hintText("Ohne Musik ist es mir lieber.", "I don't like the music now.")
                                             : hintText("Ich mag die Musik.", "Ich like the music."));
    TimeLabel->setText(pick("Zeit:", "Time:"));
    const RulesPlace &r = kRules[cycle_->GameIndex];
    rulesHint_ = hintText(r.de, r.en);
    addKeyHints(this);
}

void TMainForm::PlaceRulesShape()
{
    // Kept in playing-area pixels: the hint is looked up in the box itself.
    rulesRect_ = kRules[cycle_->GameIndex].rect;
}

bool TMainForm::eventFilter(QObject *o, QEvent *e)
{
    if (o == box && e->type() == QEvent::Paint && !audio_)
        startAudio();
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
    return QWidget::eventFilter(o, e);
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
    if (!openAddress(kHomePage))
        zintarLinkOn_ = false;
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
    if (music_->wanted())
        requestMusic();
    SetHints();
    updateTimer();
}

void TMainForm::startAudio()
{
    // Each module only when its sound is switched on: effects right away, so
    // the first press already sounds, the synthesizer when music is wanted.
    audio_ = std::make_unique<AudioModuleLoader>();
    if (cycle_->SoundOn)
        requestEffects();
    if (music_ && music_->wanted())
        requestMusic();
}

void TMainForm::requestEffects()
{
    if (!audio_)
        return;
    audio_->requestEffects([this](std::unique_ptr<Effects> effects) {
        effects_ = std::move(effects);
        if (effects_)
            effects_->load(soundEffects());
    });
}

void TMainForm::requestMusic()
{
    if (!audio_ || !lateMusic_)
        return;
    audio_->requestMusic([this](std::unique_ptr<MusicPlayer> player) { lateMusic_->attach(std::move(player)); });
}

// ShellUi

void TMainForm::updateTimer()
{
    // Ticks count the clock of a running game and restart finished music;
    // with neither to do, the program sleeps.
    const bool wanted = !timerHeld_ && !closing_ && (cycle_->status() == gsRunning || cycle_->musicWanted());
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
    if (help_.showContents())
        help_.jumpTo(topic);
}

void TMainForm::playEffect(int effect)
{
    // The sound switch is checked by the play cycle before it gets here.
    if (effects_)
        effects_->play(effect);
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
