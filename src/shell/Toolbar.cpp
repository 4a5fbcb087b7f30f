/*
 * Builds the main window's toolbar: tool buttons at fixed pixel positions on one panel, their
 * pictures made transparent by a colour key, and a time display, each button wired to the play
 * cycle or to the main window's own handlers. PressButton reports which mouse button pressed it,
 * for the option button. SetHints writes every tooltip, the time label and the rules hint in the
 * current language; the rules table it uses is indexed by the cycle's GameIndex, as is
 * PlaceRulesShape. zoomMenu builds the right-click menu for zoom, preview, hint, deal and
 * statistics.
 */
#include "shell/Main.h"

#include "assist/HintControl.h"
#include "assist/Preview.h"
#include "language/Language.h"
#include "resources/Resources.h"
#include "shell/Keys.h"
#include "window/WindowFit.h"
#include "window/Zoom.h"

#include <QButtonGroup>
#include <QMenu>
#include <QMouseEvent>

// The toolbar of the main window: its buttons, their hints, and its right-click menu.

namespace quirlo {

namespace {

// One row of kHints: the button's object name, resolved through button() when SetHints runs, and
// its German and English hint.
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

// One entry per game, in the order of gameButtons_ and of the button group's ids (DUREV, ZEDUZI,
// RODE, RAZID); GameIndex must stay within 0..kGames-1 to index it. The rect is the area the rules
// hint belongs to, in unscaled playing-area pixels.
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
    // Converting to ARGB32 lets each scan line be read as QRgb values and gives the image an alpha
    // channel to clear.
    QImage a = img.convertToFormat(QImage::Format_ARGB32);
    // Only red, green and blue are compared, alpha masked off: any pixel with the same colour as
    // the bottom-left corner becomes 0, fully transparent.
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
    // Two-image pictures hold the normal image on the left and the greyed one on the right; with
    // an odd width, e.g. 37, both halves are 18 wide and the last column is unused.
    const int w = img.width() / 2;
    icon.addPixmap(keyed(img.copy(0, 0, w, img.height())), QIcon::Normal);
    icon.addPixmap(keyed(img.copy(w, 0, w, img.height())), QIcon::Disabled);
    return icon;
}

} // namespace

void PressButton::mousePressEvent(QMouseEvent *e)
{
    // 0 left, 1 right, 2 middle; any other button leaves −1 and emits nothing.
    int b = -1;
    switch (e->button()) {
    case Qt::LeftButton: b = 0; break;
    case Qt::RightButton: b = 1; break;
    case Qt::MiddleButton: b = 2; break;
    default: break;
    }
    // The base handler runs first, so the button is drawn pressed before any slot opens a dialog
    // or menu.
    QToolButton::mousePressEvent(e);
    // A disabled button reports no press.
    if (b >= 0 && isEnabled()) {
        emit pressedWith(b);
        // A dialog may have taken the release; don't leave the button stuck down.
        setDown(false);
    }
}

QToolButton *TMainForm::makeButton(const char *name, int x, int width, const QString &picture)
{
    auto *b = new QToolButton(ToolPanel);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setGeometry(x, 4, width, 25);
    // Only these three pictures are split into normal and disabled halves.
    b->setIcon(buttonIcon(picture, picture == QLatin1String("mix") || picture == QLatin1String("sound") ||
                                       picture == QLatin1String("music")));
    const QImage img = buttonPicture(picture);
    if (!img.isNull()) {
        // A picture at least twice as wide as high is taken as two images: 36×18 gives an 18×18
        // icon.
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

    // Buttons sit 24 px apart, with a wider gap before DurevBtn and the time display (x 275..395)
    // between RazidBtn and TongueBtn.
    MixBtn = makeButton("MixBtn", 4, 25, QStringLiteral("mix"));
    // Built by hand rather than with makeButton so it is a PressButton that reports the mouse
    // button, with a fixed 18×18 icon.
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
    // Exclusive, with each game button's id equal to its game index, so idClicked passes
    // SelectGame the same index that kRules uses.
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
    // One pixel inside the bevel on each side, so the lowered edge stays visible around the black
    // field.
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
    // Bound to toggled rather than clicked, so a setChecked from code also updates SoundOn.
    connect(soundbtn, &QToolButton::toggled, this, [this](bool on) {
        cycle_->SoundOn = on;
        if (on)
            requestEffects();
    });
    connect(HighScoreBtn, &QToolButton::clicked, this, [this] { cycle_->HighScoreBtnClick(); });
    connect(ExitBtn, &QToolButton::clicked, this, [this] { ExitBtnClick(); });
    connect(TongueBtn, &QToolButton::clicked, this, [this] { TongueBtnClick(); });
    // The language is read at the time of the click, not when the toolbar is built.
    connect(HelpBtn, &QToolButton::clicked, this, [this] { cycle_->HelpBtnClick(german()); });
    connect(InfoBtn, &QToolButton::clicked, this, [this] { InfoBtnClick(); });
    connect(ZintarBtn, &QToolButton::clicked, this, [this] { ZintarBtnClick(); });
    connect(gameGroup_, &QButtonGroup::idClicked, this, [this](int g) { cycle_->SelectGame(g); });
}

QToolButton *TMainForm::button(const char *name) const
{
    // findChild searches all descendants, so buttons on ToolPanel are found; an unknown name gives
    // null.
    return findChild<QToolButton *>(QString::fromLatin1(name));
}

void TMainForm::zoomMenu(const QPoint &globalPos)
{
    // Built on the stack and run modally; exec returns only once an entry is chosen or the menu is
    // dismissed.
    QMenu menu(this);
    menu.setFont(zoomedFont(menu.font()));
    // The keys are shown, not bound: the window's own shortcuts do the work.
    // Named in the game's language, not the system's (NativeText follows the
    // system's): German "Strg", as the tooltips say.
    auto keys = [](const QKeySequence &k) {
        // PortableText gives English key names such as "Ctrl++"; for German only the "Ctrl+"
        // prefix is replaced.
        QString name = k.toString(QKeySequence::PortableText);
        if (german())
            name.replace(QStringLiteral("Ctrl+"), QStringLiteral("Strg+"));
        return QLatin1Char('\t') + name;
    };
    // Greyed: what would not fit on the screen, and all while the window fills it.
    const int most = fit_->limit();
    QAction *larger = menu.addAction(pick("Größer", "Larger") + keys(QKeySequence(QKeySequence::ZoomIn)));
    // Larger is offered only below the fit limit; a limit of 0 also greys Smaller through the
    // `most &&` test.
    larger->setEnabled(zoomFactor() < most);
    QAction *smaller = menu.addAction(pick("Kleiner", "Smaller") + keys(QKeySequence(QKeySequence::ZoomOut)));
    smaller->setEnabled(most && zoomFactor() > kMinZoom);
    menu.addSeparator();
    // Indexed by zoom factor so sizes[z] is the entry for zoom z; slots below kMinZoom stay null.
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
    menu.addSeparator();
    QAction *deal = menu.addAction(pick("Spiel Nummer…", "Play deal…") + keys(QKeySequence(Qt::CTRL | Qt::Key_G)));
    QAction *stats = menu.addAction(pick("Statistik…", "Statistics…") + keys(QKeySequence(Qt::CTRL | Qt::Key_T)));
    // A dismissed menu returns null, which matches none of the actions below.
    const QAction *chosen = menu.exec(globalPos);
    // A checkable action toggles itself when triggered, so isChecked already holds the new state.
    if (chosen == preview)
        preview_->setEnabled(preview->isChecked());
    if (chosen == hint)
        hints_->show();
    if (chosen == deal)
        PlayDealClick();
    if (chosen == stats)
        StatsClick();
    // These step by one and are only enabled inside the limits tested above, so the new factor
    // stays in range.
    if (chosen == larger)
        setZoom(zoomFactor() + 1);
    else if (chosen == smaller)
        setZoom(zoomFactor() - 1);
    for (int z = kMinZoom; z <= kMaxZoom; ++z)
        if (chosen && chosen == sizes[z])
            setZoom(z);
}

void TMainForm::SetHints()
{
    // Names that match no button are skipped.
    for (const Hint &h : kHints)
        if (QToolButton *b = button(h.name))
            b->setToolTip(hintText(h.de, h.en));
    // The sound and music tooltips offer what a press would do: while checked they offer switching
    // off, while unchecked switching on.
    soundbtn->setToolTip(soundbtn->isChecked()
                             ? hintText("Ich schalte die Geräusche lieber aus.", "I like it without sound-effects.")
                             : hintText("Ohne Geräusche ist es doch etwas fad.", "Without sound ist is boring."));
    MidiBtn->setToolTip(MidiBtn->isChecked() ? hintText("Ohne Musik ist es mir lieber.", "I don't like the music now.")
                                             : hintText("Ich mag die Musik.", "Ich like the music."));
    TimeLabel->setText(pick("Zeit:", "Time:"));
    // Reflects the game selected when SetHints runs.
    const RulesPlace &r = kRules[cycle_->GameIndex];
    rulesHint_ = hintText(r.de, r.en);
    addKeyHints(this);
}

void TMainForm::PlaceRulesShape()
{
    // Kept in playing-area pixels: the hint is looked up in the box itself.
    rulesRect_ = kRules[cycle_->GameIndex].rect;
}

} // namespace quirlo
