#pragma once
// The best-times list: five rows per puzzle and level, shown in a small
// borderless dialog after a solve (to take the player's name when the time
// makes the list) or from the toolbar (view only). The rows live in the
// settings store under "highscore", scrambled by Chiffre.
#include <QDialog>
#include <QPixmap>
#include <array>
#include <cstdint>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quirlo {

class SettingsStore;
struct SaveError;

struct BestTime {
    QString name;
    std::int32_t time = 0; // 0: an empty row
    bool operator==(const BestTime &) const = default;
};

constexpr int kBestTimeRows = 5;
using BestTimeList = std::array<BestTime, kBestTimeRows>;

// The empty row: time 0, "Mr. Brain".
BestTime emptyBestTime();
// A stored value (scrambled) as a row. Anything that does not unscramble to
// decimal digits within 32 bits, a comma and a name reads as the empty row.
BestTime readBestTime(const QString &stored);
// The row as it is stored: "time,name", cut to 255 characters and scrambled.
QString storedBestTime(const BestTime &entry);
// At most 255 UTF-16 units, never splitting a surrogate pair.
QString cutStoredText(const QString &text);
// Puts a time into a list at its place: the first row that is empty or
// slower, so it goes below equal times; the fifth row drops out. Returns the
// row, or -1 when the time does not make the list.
int insertBestTime(BestTimeList &list, const BestTime &entry);

class THighscoreDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 200;

    // `german` tells the language at the moment a text is shown.
    THighscoreDlg(QWidget *mainWindow, SettingsStore &store, std::function<bool()> german);

    // Reads the list `scoreKey` and shows it, with a name box for `score`
    // when it makes the list; score 0 only shows the list. Returns at once,
    // with 0, when the score does not make the list.
    int ShowModal(const QString &scoreKey, std::int32_t score);
    // ShowModal without the modal run: false when the dialog would not open.
    bool prepare(const QString &scoreKey, std::int32_t score);
    void okClick();

    const BestTimeList &entries() const { return entries_; }
    int newRow() const { return newRow_; } // -1: none
    QString playerName() const { return player_; }
    QLineEdit *nameBox() const { return Edit1; }
    QCheckBox *clearBox() const { return ClearBox; }

    // Told when OK's rows could not be written; shows a message by default.
    std::function<void(const QString &message)> onSaveFailed;
    // Words the reason of a failed save for that message, in the player's language.
    std::function<QString(const SaveError &)> saveReason;

protected:
    void FormActivate();
    void FormPaint(QPainter &p);
    void showEvent(QShowEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void fillLabels();
    // The list as the store holds it, damaged rows below the times.
    BestTimeList storedList(const QString &scoreKey) const;

    QWidget *mainWindow_;
    SettingsStore &store_;
    std::function<bool()> german_;
    QPixmap backdrop_;
    QString scoreKey_;
    BestTimeList entries_{};
    BestTimeList read_{};   // the list as it was on disk when the dialog opened
    int newRow_ = -1;
    QString player_;

    std::array<QLabel *, kBestTimeRows> num{}, pla{}, sco{};
    QCheckBox *ClearBox = nullptr;
    QLabel *delcheck = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    QLineEdit *Edit1 = nullptr;
};

} // namespace quirlo
