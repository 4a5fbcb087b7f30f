#pragma once
// The statistics window: per puzzle and level (RODE also by colours) the
// deals played and solved, the times, the runs, the hints, the moves against
// the shortest solution and a plot of the solve times. Reads the record of
// play each time it opens; Export… writes it as CSV.
#include "record/PlayRecord.h"
#include "record/Stats.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace quirlo {

class TimePlot;

class StatsWindow final : public QDialog {
    Q_OBJECT
public:
    // fifthBest(puzzle, level): the fifth row of that best-times list, 0 when empty.
    StatsWindow(QWidget *parent, PlayRecord &record, RecordStore &store,
                std::function<std::int32_t(int puzzle, int level)> fifthBest);

    // Reads the record and shows `current` (or the nearest there is). A
    // message about the store, if any, shows in the window itself.
    void load(const GameKey &current);

    TimePlot *plot() const { return plot_; }
    QComboBox *choice() const { return choice_; }
    QLabel *notice() const { return notice_; }
    // The figures as shown, one "name: value" a line (for tests).
    QString figuresText() const;
    // Writes the record to `path`; false with a message shown when it fails.
    bool exportTo(const QString &path);

private:
    void showEntry(int index);
    void retranslate();
    void exportClicked();

    PlayRecord &record_;
    RecordStore &store_;
    std::function<std::int32_t(int, int)> fifthBest_;
    std::vector<GameStats> stats_;
    QComboBox *choice_ = nullptr;
    QLabel *notice_ = nullptr;
    QLabel *names_ = nullptr;
    QLabel *values_ = nullptr;
    TimePlot *plot_ = nullptr;
    QCheckBox *practice_ = nullptr;
    QPushButton *export_ = nullptr;
    QPushButton *close_ = nullptr;
};

} // namespace quirlo
