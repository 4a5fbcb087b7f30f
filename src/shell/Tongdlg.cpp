/*
 * Builds the modal language picker: a sunken bevel, the program icon (falling back to the main
 * window's icon), and two buttons whose flag icons are drawn in code. A click stores 0 for English
 * or 1 for German in `tongue` and accepts the dialog. Escape is swallowed, so only a button or the
 * close box ends it. On every showing the dialog is first placed: over the main window if there is
 * one, otherwise centred in the primary screen's available area.
 */
#include "shell/Tongdlg.h"

#include "language/Language.h"
#include "resources/Resources.h"
#include "window/DialogFrame.h"

#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

namespace quirlo {

namespace {

// Flag size in pixels; each button takes its icon size from the pixmap, so changing these resizes
// both flags on the buttons.
constexpr int kFlagW = 24;
constexpr int kFlagH = 14;

// The Union Flag, simplified to read well at button size.
QPixmap britishFlag()
{
    QPixmap pm(kFlagW, kFlagH);
    pm.fill(QColor(1, 33, 105));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF tl(0, 0), tr(kFlagW, 0), bl(0, kFlagH), br(kFlagW, kFlagH);
    // The diagonals are drawn twice, a wide white line under a thin red one, so the red sits
    // inside a white border.
    p.setPen(QPen(Qt::white, 3.5));
    p.drawLine(tl, br);
    p.drawLine(tr, bl);
    p.setPen(QPen(QColor(200, 16, 46), 1.3));
    p.drawLine(tl, br);
    p.drawLine(tr, bl);
    // The straight cross is filled without antialiasing to keep its edges sharp: with 24×14, white
    // bands span x 9..14 and y 4..9, red bands x 10..13 and y 5..8.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRect(kFlagW / 2 - 3, 0, 6, kFlagH), Qt::white);
    p.fillRect(QRect(0, kFlagH / 2 - 3, kFlagW, 6), Qt::white);
    p.fillRect(QRect(kFlagW / 2 - 2, 0, 4, kFlagH), QColor(200, 16, 46));
    p.fillRect(QRect(0, kFlagH / 2 - 2, kFlagW, 4), QColor(200, 16, 46));
    p.setPen(QColor(90, 90, 90));
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, kFlagW - 1, kFlagH - 1);
    return pm;
}

QPixmap germanFlag()
{
    QPixmap pm(kFlagW, kFlagH);
    QPainter p(&pm);
    // band = 14 / 3 = 4, so the stripes are 4, 4 and 6 px high; the last takes the remainder so
    // the pixmap is filled to its bottom edge.
    const int band = kFlagH / 3;
    p.fillRect(0, 0, kFlagW, band, Qt::black);
    p.fillRect(0, band, kFlagW, band, QColor(221, 0, 0));
    p.fillRect(0, 2 * band, kFlagW, kFlagH - 2 * band, QColor(255, 206, 0));
    p.setPen(QColor(90, 90, 90));
    p.drawRect(0, 0, kFlagW - 1, kFlagH - 1);
    return pm;
}

} // namespace

TTongueDlg::TTongueDlg(QWidget *mainWindow)
    : QDialog(mainWindow, kFixedDialogFlags),
      mainWindow_(mainWindow)
{
    setModal(true);
    setWindowTitle(QStringLiteral("Quirlo V1.2"));
    setFixedSize(320, 91);

    auto *bevel = new QFrame(this);
    bevel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    bevel->setLineWidth(1);
    bevel->setGeometry(8, 8, 305, 77);

    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("IconImage"));
    picture->setGeometry(28, 28, 37, 37);
    picture->setAlignment(Qt::AlignCenter);
    QIcon icon = appIcon();
    if (icon.isNull() && mainWindow)
        icon = mainWindow->windowIcon();
    if (!icon.isNull())
        picture->setPixmap(icon.pixmap(32, 32));

    // Both buttons share x 84 and width 221 and differ only in y (16 and 48), inside the bevel.
    auto makeButton = [this](const char *name, int y, const char *caption, const QPixmap &flag) {
        auto *btn = new QPushButton(QString::fromUtf8(caption), this);
        btn->setObjectName(QString::fromLatin1(name));
        btn->setGeometry(84, y, 221, 27);
        btn->setIcon(flag);
        btn->setIconSize(flag.size());
        return btn;
    };
    EnglishBtn = makeButton("EnglishBtn", 16, "I speak english.", britishFlag());
    GermanBtn = makeButton("GermanBtn", 48, "Ich spreche deutsch.", germanFlag());
    connect(EnglishBtn, &QPushButton::clicked, this, &TTongueDlg::EnglishBtnClick);
    connect(GermanBtn, &QPushButton::clicked, this, &TTongueDlg::GermanBtnClick);
}

void TTongueDlg::EnglishBtnClick()
{
    tongue = 0;
    accept();
}

void TTongueDlg::GermanBtnClick()
{
    tongue = 1;
    accept();
}

void TTongueDlg::FormActivate()
{
    // The outer frame size is used, so the whole window, decorations included, is what gets
    // centred.
    const QRect dlg = frameGeometry();
    if (!mainWindow_) {
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            const QRect s = screen->availableGeometry();
            move(s.left() + (s.width() - dlg.width()) / 2, s.top() + (s.height() - dlg.height()) / 2);
        }
        return;
    }
    // Horizontally over the main window, vertically over its client area
    // (measured up from the bottom of its frame).
    const QRect main = mainWindow_->frameGeometry();
    // Example: main frame top 100, frame height 400, client height 370, dialog height 120: y = 100
    // + 400 − (370 + 120) / 2 = 255, so the dialog's middle (315) matches the client area's
    // middle.
    move(main.left() + (main.width() - dlg.width()) / 2,
         main.top() + main.height() - (mainWindow_->height() + dlg.height()) / 2);
}

void TTongueDlg::showEvent(QShowEvent *e)
{
    // Runs on every showing, so a reshown dialog is placed again against the main window's current
    // position.
    FormActivate();
    QDialog::showEvent(e);
}

void TTongueDlg::keyPressEvent(QKeyEvent *e)
{
    // There is no "cancel" here: a language has to be picked, or the window
    // closed by its close box.
    if (e->matches(QKeySequence::Cancel)) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace quirlo
