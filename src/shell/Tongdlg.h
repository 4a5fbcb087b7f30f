#pragma once
// The language dialog: one button per language; each sets `tongue` and ends
// the dialog accepted. Its texts are the same in both languages.
#include <QDialog>

class QPushButton;

namespace quirlo {

class TTongueDlg : public QDialog {
    Q_OBJECT
public:
    explicit TTongueDlg(QWidget *mainWindow);

    QPushButton *englishButton() const { return EnglishBtn; }
    QPushButton *germanButton() const { return GermanBtn; }

    void EnglishBtnClick();
    void GermanBtnClick();

protected:
    // Centres the dialog over the main window's client area.
    void FormActivate();

    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    QWidget *mainWindow_;
    QPushButton *EnglishBtn;
    QPushButton *GermanBtn;
};

} // namespace quirlo
