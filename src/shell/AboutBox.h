#pragma once
// The About box: program name, version, maker and the four puzzles, in the
// language of the moment.
#include <QDialog>
#include <QPixmap>

class QLabel;
class QPushButton;

namespace quirlo {

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget *mainWindow);

    QPushButton *okButton() const { return OKBtn; }

protected:
    // Centres the box over the main window and picks its texts.
    void FormActivate();

    void showEvent(QShowEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    QWidget *mainWindow_;
    QPixmap backdrop_;
    QLabel *MakerLabel;
    QLabel *PuzzlesLabel;
    QPushButton *OKBtn;
};

} // namespace quirlo
