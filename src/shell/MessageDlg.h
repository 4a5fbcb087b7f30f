#pragma once
// The look shared by the four small message dialogs (pause, solved, give-up,
// quit): a frameless 250 x 125 window over the bottom of the dialog backdrop,
// two black outlines, a bold message and one or two buttons at y = 88.
#include "platform/graphics/Glyphs.h"

#include <QDialog>
#include <QPixmap>
#include <QRect>

class QIcon;
class QLabel;
class QPushButton;

namespace quirlo {

class TMessageDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 250;
    static constexpr int kHeight = 125;

    QLabel *messageLabel() const { return MessageLabel; }
    QPushButton *okButton() const { return OKBtn; }
    QPushButton *cancelButton() const { return CancelBtn; } // null when there is none

    // The small button pictures, drawn in code: tick (yes/OK), cross (no),
    // play (continue). Shared with the best-times list.
    using Glyph = quirlo::Glyph;
    static QIcon glyphIcon(Glyph glyph) { return quirlo::glyphIcon(glyph); }

    // A transparent, word-wrapped label in black Arial of the given character height.
    static QLabel *textLabel(QWidget *parent, const QString &name, const QRect &r, int pixelSize, bool bold,
                             Qt::Alignment align);

protected:
    // A message as German / English text.
    struct Text {
        const char *de;
        const char *en;
    };
    struct Button {
        int x;
        int width;
        Text caption;
        Glyph glyph;
    };

    TMessageDlg(QWidget *mainWindow, Qt::WindowFlags extraFlags, const QRect &labelRect, int charHeight,
                Text message, Button ok);
    // Adds the No button; it ends the dialog with Rejected, as Esc does.
    void addCancelButton(Button cancel);

    // Places the dialog over the main window and picks its texts.
    void FormActivate();
    void FormPaint(QPainter &p);

    void showEvent(QShowEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    QPushButton *makeButton(const Button &b, const char *name);

    QWidget *mainWindow_;
    QPixmap backdrop_;
    Text message_;
    Text okCaption_;
    Text cancelCaption_{};
    QLabel *MessageLabel = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
};

} // namespace quirlo
