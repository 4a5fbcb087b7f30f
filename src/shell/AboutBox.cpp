/*
 * Builds the modal About dialog: fixed labels and an OK button placed at fixed pixel positions,
 * with a painted backdrop and frame. Each time the dialog is shown, showEvent calls FormActivate,
 * which centres it and sets the texts that depend on the language.
 */
#include "shell/AboutBox.h"

#include "language/Language.h"
#include "resources/Resources.h"
#include "window/DialogFrame.h"
#include "shell/MessageDlg.h"
#include "window/Zoom.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

namespace quirlo {

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;

// name becomes the label's object name; the caller sets the label's text afterwards.
QLabel *makeLabel(QWidget *parent, const char *name, const QRect &r, int pixelSize, bool bold,
                  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    return TMessageDlg::textLabel(parent, QString::fromLatin1(name), r, pixelSize, bold, align);
}

} // namespace

TAboutBox::TAboutBox(QWidget *mainWindow)
    : QDialog(mainWindow, kFixedDialogFlags),
      mainWindow_(mainWindow)
{
    setModal(true);
    setFixedSize(kWidth, kHeight);
    backdrop_ = dialogBackdrop();

    auto *icon = new QLabel(this);
    icon->setGeometry(24, 22, 48, 48);
    icon->setAlignment(Qt::AlignCenter);
    icon->setAttribute(Qt::WA_TranslucentBackground);
    const QIcon appicon = appIcon();
    if (!appicon.isNull())
        icon->setPixmap(appicon.pixmap(48, 48));

    auto *name = makeLabel(this, "ProductName", QRect(88, 18, 140, 36), 30, true);
    name->setText(QStringLiteral("Quirlo"));
    auto *version = makeLabel(this, "Version", QRect(88, 52, 140, 20), 15, true);
    version->setText(QStringLiteral("V1.2"));
    MakerLabel = makeLabel(this, "MakerLabel", QRect(24, 84, 272, 20), 14, false);
    PuzzlesLabel = makeLabel(this, "PuzzlesLabel", QRect(24, 106, 272, 40), 14, false,
                             Qt::AlignLeft | Qt::AlignTop);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(125, 158, 70, 27);
    OKBtn->setIcon(TMessageDlg::glyphIcon(TMessageDlg::Glyph::Check));
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
}

void TAboutBox::FormActivate()
{
    // Centres on the main window's frame, or on the primary screen's free area when there is no
    // main window. For example, a main window at (100, 50) of 800×600 and a 320×200 box give
    // (100+240, 50+200) = (340, 250).
    const QRect dlg = frameGeometry();
    QRect main;
    if (mainWindow_)
        main = mainWindow_->frameGeometry();
    else if (const QScreen *screen = QGuiApplication::primaryScreen())
        main = screen->availableGeometry();
    move(main.left() + (main.width() - dlg.width()) / 2, main.top() + (main.height() - dlg.height()) / 2);

    // The texts are set on every show, so a language changed while the box was closed appears the
    // next time it opens.
    setWindowTitle(pick("Über Quirlo", "About Quirlo"));
    MakerLabel->setText(pick("Ein Spiel von Zintar", "A game by Zintar"));
    PuzzlesLabel->setText(pick("Vier Rätsel: DUREV, ZEDUZI, RODE und RAZID",
                               "Four puzzles: DUREV, ZEDUZI, RODE and RAZID"));
    OKBtn->setFocus(Qt::OtherFocusReason);
}

void TAboutBox::showEvent(QShowEvent *e)
{
    FormActivate();
    QDialog::showEvent(e);
}

void TAboutBox::paintEvent(QPaintEvent *)
{
    ZoomPaint zp(this);
    QPainter &p = zp.painter();
    p.fillRect(rect(), QColor(236, 232, 220));
    if (!backdrop_.isNull())
        p.drawPixmap(QPoint(0, 0), backdrop_);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    // The frame is inset 8 px on each side: a width of kWidth-17 drawn with a 1 px pen ends at x
    // 311, 8 px short of the 320 px edge. The line at y 78 separates the icon and name from the
    // maker text.
    p.drawRect(8, 8, kWidth - 17, kHeight - 17);
    p.drawLine(24, 78, kWidth - 25, 78);
}

} // namespace quirlo
