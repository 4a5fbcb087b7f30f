#pragma once
// Counts the paint events a widget receives, including synchronous ones.
#include <QEvent>
#include <QObject>

namespace quirlo::test {

struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace quirlo::test
