// The floor under Quirlo's start-up figures: the least a Qt Widgets program
// can do on this machine -- open a window of Quirlo's size and paint it once,
// with one word of text. bench/compare.sh runs it beside the real thing.
#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace {
class Floor : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0x5a, 0x3a, 0x1e));
        p.setPen(Qt::white);
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("Quirlo"));
    }
};
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Floor w;
    w.setFixedSize(500, 366);
    w.show();
    return app.exec();
}
