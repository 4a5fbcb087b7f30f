#pragma once
// What the play cycle's tests share: a cycle over two fake puzzles on plain
// sheets, started afresh for every case, and the real puzzles' sheets.
#include "resources/Resources.h"
#include "shell/play/PlayCycle.h"
#include "support/PlayFakes.h"

#include <QImage>
#include <QObject>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace quirlo::test {

// The test classes derive from this, call sheets() from their initTestCase()
// and fresh() from their init().
class PlayCycleFixture : public QObject {
protected:
    QTemporaryDir dir;
    Random rng{7};
    FakeUi ui;
    Bitmap box{500, 333}, timbox{77, 20}, digits;
    std::unique_ptr<PlayCycle> cycle;
    FakePuzzle *durev = nullptr, *zeduzi = nullptr;

    QTemporaryDir realSheets;
    // Four sheets large enough for every region the puzzles read.
    QString realDir() { return writeRealSheets(realSheets); }

    void writeSheet(const QString &name)
    {
        QImage img(812, 333, QImage::Format_RGB32);
        img.fill(Qt::darkCyan);
        QVERIFY(img.save(dir.filePath(name), "BMP"));
    }

    void sheets()
    {
        writeSheet(QStringLiteral("b1.bmp"));
        writeSheet(QStringLiteral("b2.bmp"));
        digits.assign(resourceBitmap(rbDigitStrip));
        QCOMPARE(digits.width(), 121);
        QCOMPARE(digits.height(), 20);
    }

    void fresh()
    {
        ui = FakeUi();
        cycle = std::make_unique<PlayCycle>(ui, rng, box, timbox, digits, dir.path() + QLatin1Char('/'));
        auto d = std::make_unique<FakePuzzle>(*cycle);
        auto z = std::make_unique<FakePuzzle>(*cycle);
        durev = d.get();
        zeduzi = z.get();
        cycle->setPuzzle(0, std::move(d));
        cycle->setPuzzle(1, std::move(z));
        QString why;
        QVERIFY2(cycle->start(0, &why), qPrintable(why));
    }
};

} // namespace quirlo::test
