#pragma once
// Solve times over time, drawn with QPainter: each solve a point (hollow and
// grey for practice), the running median of the counted ones a line, and the
// best-times list's fifth-best time a dashed reference line.
#include "record/Stats.h"

#include <QWidget>

namespace quirlo {

class TimePlot final : public QWidget {
    Q_OBJECT
public:
    explicit TimePlot(QWidget *parent = nullptr);

    // fifthBest: the list's fifth row in clock fifths, 0 when the row is empty.
    void setSolves(std::vector<SolvePoint> solves, std::int32_t fifthBest);
    void setShowPractice(bool on);

    // What the last paint drew (for tests): points, median points, reference line.
    int drawnPoints() const { return drawnPoints_; }
    int drawnMedian() const { return drawnMedian_; }
    bool drawnReference() const { return drawnReference_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    std::vector<SolvePoint> solves_;
    std::vector<std::int32_t> median_;
    std::int32_t fifthBest_ = 0;
    bool showPractice_ = true;
    int drawnPoints_ = 0;
    int drawnMedian_ = 0;
    bool drawnReference_ = false;
};

} // namespace quirlo
