/*
 * Shows a card over the playing area the first time each of four puzzles comes up. The card is
 * drawn from a fixed 500 by 333 layout and scaled, so it grows with the board's zoom. The static
 * title and lines build the text from the kCards table, one of each language pair going through
 * pick. showFirstVisit sets the puzzle's bit in seen_, installs a key filter on the window and
 * raises the card; close removes the filter and hides it. While the card is up, the filter eats
 * every key and the card accepts any click, so the press that closes it reaches nothing beneath.
 */
#include "assist/Guide.h"

#include "language/Language.h"
#include "platform/graphics/PaintBox.h"

#include <QKeyEvent>
#include <algorithm>
#include <QMouseEvent>
#include <QPainter>

namespace quirlo {

namespace {

// The logical size of the playing area: the card's widget covers it exactly, and paintEvent scales
// drawing by width()/500, so at a width of 1000 every unit becomes two pixels.
constexpr int kAreaWidth = 500;
constexpr int kAreaHeight = 333;
// The rows of kCards and the bits used in seen_; game indices run from 0 to 3.
constexpr int kGames = 4;
// Centred, the card leaves (500 - 420) / 2 = 40 units of dimmed board on each side.
constexpr qreal kCardWidth = 420;
constexpr qreal kMargin = 8;   // the least room between card and playing-area edge

// One row per game, each text as a German and English pair for pick to choose from.
struct CardText {
    const char *name;
    const char *goalDe, *goalEn;
    const char *buttonsDe, *buttonsEn;
    const char *keysDe, *keysEn;
};

// Worded from the help's own pages.
const CardText kCards[kGames] = {
    {"DUREV", "Ziel: Stelle alle neun Zeiger nach oben.", "Goal: Turn all nine pointers upwards.",
     "Linke Maustaste auf ein GLOGG (eine der neun Uhren): eine Gruppe von GLOGGS dreht sich weiter, im "
     "Uhrzeigersinn (ab Stufe 6 manche auch dagegen). Rechte Maustaste: dieselbe Gruppe dreht sich zurück. Die "
     "mittlere Taste tut hier nichts. Ein weißer Rand zeigt, was sich drehen wird.",
     "Left mouse button on a GLOGG (one of the nine dials): a group of GLOGGS turns on, clockwise (from level 6 "
     "some of them the other way). Right mouse button: the same group turns back. The middle button does nothing "
     "here. A white outline shows what will turn.",
     "Pfeiltasten wählen ein GLOGG", "Arrow keys choose a GLOGG"},
    {"ZEDUZI", "Ziel: Lass die Bälle rollen, bis jeder Ball auf der Plattform seiner eigenen Farbe liegt.",
     "Goal: Let the balls roll until each ball lies on the platform of its own colour.",
     "Klicke in die Mitte eines Rings: Linke Maustaste, die sechs Bälle rollen gegen den Uhrzeigersinn; rechte "
     "oder mittlere Taste, im Uhrzeigersinn. Ein weißer Rand zeigt die Bälle, die rollen werden.",
     "Click the middle of a ring: left mouse button, its six balls roll anticlockwise; right or middle button, "
     "clockwise. A white outline shows the balls that will roll.",
     "Pfeiltasten wählen einen Ring", "Arrow keys choose a ring"},
    {"RODE",
     "Ziel: Drehe die RODE-Scheiben, bis die Knöpfe an sich gegenüberstehenden Kanten gleich sind. Knöpfe am "
     "äußeren Rand sind frei.",
     "Goal: Turn the RODE plates until the buttons on facing edges match. Buttons on the outer border are free.",
     "Klicke auf die Mitte einer Scheibe: Linke Maustaste dreht sie um ein Sechstel gegen den Uhrzeigersinn, "
     "rechte im Uhrzeigersinn. Die mittlere Taste dreht nichts. Ein weißer Rand zeigt die Scheibe, die sich "
     "drehen wird.",
     "Click the middle of a plate: the left mouse button turns it a sixth anticlockwise, the right one "
     "clockwise. The middle button turns nothing. A white outline shows the plate that will turn.",
     "Pfeiltasten wählen eine Scheibe", "Arrow keys choose a plate"},
    {"RAZID",
     "Ziel: Verschiebe die Plättchen, bis das RAZID wie das kleine Muster rechts daneben aussieht. Das Zeichen "
     "eines Plättchens (glatt, Ring oder Punkt) zählt so wie seine Farbe.",
     "Goal: Move the discs until the RAZID looks like the small pattern to its right. A disc's mark (plain, "
     "ring or dot) counts as well as its colour.",
     "Klicke genau auf einen Messingstift zwischen den Plättchen eines Rings: Linke Maustaste, sie rücken einen "
     "Platz gegen den Uhrzeigersinn; rechte, im Uhrzeigersinn. Die mittlere Taste tut nichts. Ein weißer Rand "
     "zeigt die Plättchen, die rücken werden.",
     "Click exactly on a brass pin between the discs of a ring: left mouse button, they move one place "
     "anticlockwise; right button, clockwise. The middle button does nothing. A white outline shows the discs "
     "that will move.",
     "Pfeiltasten wählen einen Ring", "Arrow keys choose a ring"},
};

} // namespace

QString GuideCard::title(int game)
{
    // An out-of-range game is clamped, not refused: -1 gives the first card's name, 7 the last.
    return QString::fromLatin1(kCards[std::clamp(game, 0, kGames - 1)].name);
}

QStringList GuideCard::lines(int game, bool withHelp)
{
    // The result always has three lines, with a fourth about the help only when withHelp is set.
    const CardText &c = kCards[std::clamp(game, 0, kGames - 1)];
    QStringList out;
    out << pick(c.goalDe, c.goalEn) << pick(c.buttonsDe, c.buttonsEn);
    // The game's key phrase ends without a full stop, so this shared suffix continues it as one
    // sentence.
    out << pick(c.keysDe, c.keysEn) +
               pick(", Leertaste oder Eingabe drückt die linke Taste, Umschalt+Leertaste die rechte; Tab führt "
                    "zum Stufenfeld. Strg+Z nimmt einen Zug zurück, Strg+R beginnt das Spiel von vorn, H zeigt einen Tipp.",
                    ", Space or Enter presses the left button, Shift+Space the right one; Tab goes to the "
                    "level field. Ctrl+Z takes a move back, Ctrl+R restarts the game, H shows a hint.");
    if (withHelp)
        out << pick("Alle Regeln stehen in der Hilfe: der Knopf mit der grünen Scheibe und dem Fragezeichen, "
                    "oder F1.",
                    "The full rules are in the help: the button with the green disc and the question mark, "
                    "or F1.");
    return out;
}

GuideCard::GuideCard(PaintBox *box, QWidget *window) : QWidget(box), window_(window)
{
    setObjectName(QStringLiteral("guide"));
    setGeometry(0, 0, kAreaWidth, kAreaHeight);
    // Qt paints no background for the card, so the translucent fill in paintEvent leaves the board
    // visible underneath; the card starts hidden until showFirstVisit.
    setAttribute(Qt::WA_NoSystemBackground);
    setCursor(Qt::ArrowCursor);
    hide();
}

bool GuideCard::showFirstVisit(int game)
{
    // An index outside the table or a game whose bit is already set is refused, so each game's
    // card shows at most once until setSeen clears its bit.
    if (game < 0 || game >= kGames || (seen_ & (1 << game)))
        return false;
    // Tested before the bit is set: only a card shown while no bit was set yet carries the help
    // line.
    withHelp_ = seen_ == 0;
    seen_ |= 1 << game;
    game_ = game;
    // When a card is already up and another game's card replaces it, the filter is not installed
    // again and opened is not called twice; only the text changes.
    if (!isVisible()) {
        // Keys reach the window first; this filter, installed last, sees them first.
        window_->installEventFilter(this);
        if (opened)
            opened();
    }
    raise();
    show();
    update();
    return true;
}

void GuideCard::close()
{
    if (!isVisible())
        return;
    // Removing the filter lets keys reach the window again; the visibility check above keeps
    // closed from firing twice.
    window_->removeEventFilter(this);
    hide();
    if (closed)
        closed();
}

void GuideCard::mousePressEvent(QMouseEvent *e)
{
    // Accepted here, the press is not passed on to the box underneath, so the closing click makes
    // no move.
    e->accept();
    close();
}

bool GuideCard::eventFilter(QObject *o, QEvent *e)
{
    // The filter acts only on the watched window, and only while the card shows.
    if (o != window_ || !isVisible())
        return false;
    if (e->type() == QEvent::ShortcutOverride) {
        // Taken as a plain key, so no shortcut acts on the key that closes the card.
        e->accept();
        return true;
    }
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        // A modifier alone is half a key: the card waits for the whole one.
        if (key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Alt && key != Qt::Key_Meta)
            close();
        // Every key press is eaten, modifiers included, so no key acts on the board while the card
        // is up.
        return true;
    }
    return false;
}

void GuideCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // All drawing below uses the 500 by 333 layout; this scale maps it onto the widget's actual
    // width.
    const qreal z = qreal(width()) / kAreaWidth;
    p.scale(z, z);

    const QStringList body = lines(game_, withHelp_);
    const QString footer = pick("Klicke oder drücke eine Taste, um zu beginnen.", "Click or press any key to begin.");
    constexpr qreal kPad = 16, kTitle = 24, kFooter = 22;
    const qreal textWidth = kCardWidth - 2 * kPad;
    QFont font(QStringLiteral("Arial"));
    // The body at the largest size that fits the playing area; the card is as tall as its text.
    auto bodyHeight = [&](int size) {
        qreal h = 0;
        for (int i = 0; i < body.size(); ++i) {
            font.setPixelSize(size);
            font.setBold(i == 0);
            // Each line is measured wrapped to textWidth, the first in bold as it is drawn; the
            // 1000-unit height only keeps the box from cutting the text.
            h += QFontMetricsF(font).boundingRect(QRectF(0, 0, textWidth, 1000), Qt::TextWordWrap, body[i]).height();
        }
        // Gaps of 0.45 × size sit between lines: four lines at size 13 add 3 × 5.85 units.
        return h + (body.size() - 1) * size * 0.45;
    };
    int size = 13;
    // The body may take 333 - 16 - 32 - 24 - 22 = 239 units. Sizes step down from 13 and stop at
    // 9, even if the text still overflows.
    while (size > 9 && bodyHeight(size) > kAreaHeight - 2 * kMargin - 2 * kPad - kTitle - kFooter)
        --size;
    // Measured again at the chosen size, so the card is exactly as tall as the text drawn.
    const qreal cardHeight = 2 * kPad + kTitle + kFooter + bodyHeight(size);
    const QRectF card((kAreaWidth - kCardWidth) / 2.0, (kAreaHeight - cardHeight) / 2, kCardWidth, cardHeight);

    // The board stays in sight, dimmed, around a card of warm paper.
    p.fillRect(QRectF(0, 0, kAreaWidth, kAreaHeight), QColor(0, 0, 0, 90));
    p.setPen(QPen(QColor(0x5a, 0x3d, 0x1e), 2));
    p.setBrush(QColor(0xfb, 0xf4, 0xde));
    p.drawRoundedRect(card, 8, 8);

    // The inner box reaches 4 units into the top and bottom padding: the title starts 12 units
    // below the card's top and the footer ends 12 units above its bottom.
    const QRectF inner = card.adjusted(kPad, kPad - 4, -kPad, -kPad + 4);
    font.setPixelSize(17);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(0x1b, 0x6b, 0x3a));
    p.drawText(QRectF(inner.left(), inner.top(), inner.width(), kTitle), Qt::AlignHCenter | Qt::AlignTop, title(game_));

    p.setPen(QColor(0x2a, 0x20, 0x14));
    qreal y = inner.top() + kTitle + 4;
    for (int i = 0; i < body.size(); ++i) {
        font.setPixelSize(size);
        font.setBold(i == 0);
        p.setFont(font);
        QRectF got;
        // The tall rectangle never clips. got receives the space actually used, and the next line
        // starts one 0.45 × size gap below it, matching bodyHeight's sum.
        p.drawText(QRectF(inner.left(), y, textWidth, kAreaHeight), Qt::TextWordWrap, body[i], &got);
        y = got.bottom() + size * 0.45;
    }
    font.setBold(false);
    font.setItalic(true);
    font.setPixelSize(12);
    p.setFont(font);
    p.setPen(QColor(0x5a, 0x3d, 0x1e));
    p.drawText(QRectF(inner.left(), inner.bottom() - 16, inner.width(), 16), Qt::AlignCenter, footer);
}

} // namespace quirlo
