/*
 * Builds the look shared by the small message dialogs, which their subclasses set up only by
 * choosing a label rectangle, a text height, the texts and the buttons. The constructor makes the
 * label and the OK button, and a subclass may then add the No button through addCancelButton. The
 * German and English texts are only kept at construction. On each showing, FormActivate centres
 * the dialog over the main window and picks those texts anew. Painting goes through ZoomPaint into
 * FormPaint, which lays a light ground, the bottom slice of the backdrop picture and two outlines
 * under the child widgets.
 */
#include "shell/MessageDlg.h"

#include "language/Language.h"
#include "platform/system/Desktop.h"
#include "resources/Resources.h"
#include "window/Zoom.h"

#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace quirlo {

namespace {

// Every button shares this top and height; only x and width come from each Button.
constexpr int kButtonTop = 88;
constexpr int kButtonHeight = 27;
constexpr int kBackdropHeight = 200; // the backdrop picture is 320 x 200

} // namespace

TMessageDlg::TMessageDlg(QWidget *mainWindow, Qt::WindowFlags extraFlags, const QRect &labelRect,
                         int charHeight, Text message, Button ok)
    : QDialog(mainWindow, Qt::Dialog | Qt::FramelessWindowHint | extraFlags),
      mainWindow_(mainWindow), message_(message), okCaption_(ok.caption)
{
    setModal(true);
    setFixedSize(kWidth, kHeight);

    // Loaded once per dialog and drawn at every paint; a null picture leaves only the plain
    // ground.
    backdrop_ = dialogBackdrop();

    MessageLabel = textLabel(this, QStringLiteral("MessageLabel"), labelRect, charHeight, true, Qt::AlignCenter);
    // With no fill of its own, the label lets the painted backdrop show through behind the text.
    MessageLabel->setAutoFillBackground(false);

    OKBtn = makeButton(ok, "OKBtn");
    // As the default button, OK is what Enter activates.
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
}

void TMessageDlg::addCancelButton(Button cancel)
{
    // Kept so FormActivate can set the caption at each showing, as it does for the OK button.
    cancelCaption_ = cancel.caption;
    CancelBtn = makeButton(cancel, "CancelBtn");
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

QLabel *TMessageDlg::textLabel(QWidget *parent, const QString &name, const QRect &r, int pixelSize, bool bold,
                               Qt::Alignment align)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(r);
    label->setAlignment(align);
    label->setWordWrap(true);
    label->setAttribute(Qt::WA_TranslucentBackground);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    label->setFont(f);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(pal);
    return label;
}

QPushButton *TMessageDlg::makeButton(const Button &b, const char *name)
{
    auto *btn = new QPushButton(this);
    btn->setObjectName(QString::fromLatin1(name));
    btn->setGeometry(b.x, kButtonTop, b.width, kButtonHeight);
    btn->setIcon(glyphIcon(b.glyph));
    btn->setIconSize(QSize(16, 16));
    return btn;
}

void TMessageDlg::FormActivate()
{
    centreOver(this, mainWindow_);

    // Captions are chosen here and not in the constructor, so every showing picks its texts
    // afresh.
    MessageLabel->setText(pick(message_.de, message_.en));
    OKBtn->setText(pick(okCaption_.de, okCaption_.en));
    if (CancelBtn)
        CancelBtn->setText(pick(cancelCaption_.de, cancelCaption_.en));
    // Enter answers yes even when the previous showing left the focus on no.
    OKBtn->setFocus(Qt::OtherFocusReason);
}

void TMessageDlg::showEvent(QShowEvent *e)
{
    // Runs before Qt's own handling, so place, texts and focus are set before the dialog appears.
    FormActivate();
    QDialog::showEvent(e);
}

void TMessageDlg::FormPaint(QPainter &p)
{
    // The picture may be missing while the art is being made: a light ground
    // keeps the dialog readable.
    p.fillRect(rect(), QColor(236, 232, 220));
    if (!backdrop_.isNull())
        p.drawPixmap(QPoint(0, 0), backdrop_, QRect(0, kBackdropHeight - kHeight, kWidth, kHeight));

    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    // Qt's outlines are one pixel larger than the rectangle; the Windows
    // rectangle covers exactly w x h pixels.
    p.drawRect(0, 0, kWidth - 1, kHeight - 1);
    // The inner frame spans x 8..240 and y 8..52, around the message and above the buttons at y
    // 88.
    p.drawRect(8, 8, 233 - 1, 45 - 1);
}

void TMessageDlg::paintEvent(QPaintEvent *)
{
    ZoomPaint zp(this);
    QPainter &p = zp.painter();
    FormPaint(p);
}

} // namespace quirlo
