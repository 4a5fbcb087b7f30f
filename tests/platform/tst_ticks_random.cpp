#include "platform/system/Random.h"
#include "platform/system/Ticks.h"

#include <QtTest>
#include <climits>

using namespace quirlo;

class TstTicksRandom : public QObject {
    Q_OBJECT
private slots:
    void delayOverInjectedClock_data();
    void delayOverInjectedClock();
    void delayWaitsOnRealClock();
    void randomRange_data();
    void randomRange();
    void randomRepeatsWithSeed();
    void randomIsUnbiased();
};

void TstTicksRandom::delayOverInjectedClock_data()
{
    QTest::addColumn<quint32>("start");
    QTest::addColumn<quint32>("ms");
    QTest::addColumn<quint32>("overshoot"); // how much longer each sleep lasts than asked

    QTest::newRow("plain") << quint32(1000) << quint32(30) << quint32(0);
    QTest::newRow("across the wrap") << quint32(0xFFFFFFF0) << quint32(30) << quint32(0);
    QTest::newRow("ends at the wrap") << quint32(0xFFFFFFE0) << quint32(31) << quint32(0);
    QTest::newRow("zero wait at the top") << quint32(0xFFFFFFFF) << quint32(0) << quint32(0);
    QTest::newRow("sleeps overshoot across the wrap") << quint32(0xFFFFFFF0) << quint32(40) << quint32(7);
}

// The fake clock only moves while the wait sleeps; so the wait must sleep
// (no spinning) and stop at the first tick past ms, however the count wraps.
void TstTicksRandom::delayOverInjectedClock()
{
    QFETCH(quint32, start);
    QFETCH(quint32, ms);
    QFETCH(quint32, overshoot);

    quint32 now = start;
    int reads = 0, sleeps = 0;
    auto tick = [&] {
        if (++reads > 10000)
            now += 1000000; // a wait gone wrong ends the test instead of hanging it
        return now;
    };
    auto sleep = [&](std::uint32_t slice) {
        QVERIFY(slice >= 1 && slice <= 5);
        ++sleeps;
        now += slice + overshoot;
    };
    delayWith(ms, tick, sleep);

    const quint32 elapsed = now - start;
    QVERIFY2(elapsed > ms, qPrintable(QStringLiteral("ended after %1").arg(elapsed)));
    if (overshoot == 0)
        QCOMPARE(elapsed, ms + 1);
    else
        QVERIFY2(elapsed <= ms + 5 + overshoot, qPrintable(QStringLiteral("ended after %1").arg(elapsed)));
    QVERIFY(reads <= sleeps + 2);
}

void TstTicksRandom::delayWaitsOnRealClock()
{
    const std::uint32_t before = tickCount();
    Delay(3);
    QVERIFY(std::uint32_t(tickCount() - before) > 3);
}

void TstTicksRandom::randomRange_data()
{
    QTest::addColumn<int>("k");
    QTest::newRow("1") << 1;
    QTest::newRow("2") << 2;
    QTest::newRow("42") << 42;
    QTest::newRow("1000") << 1000;
    QTest::newRow("INT_MAX") << INT_MAX;
    QTest::newRow("0") << 0;
    QTest::newRow("negative") << -5;
}

void TstTicksRandom::randomRange()
{
    QFETCH(int, k);
    Random r(7);
    int lowest = INT_MAX, highest = INT_MIN;
    for (int i = 0; i < 5000; ++i) {
        const int v = r.random(k);
        lowest = qMin(lowest, v);
        highest = qMax(highest, v);
    }
    QVERIFY(lowest >= 0);
    if (k <= 0) {
        QCOMPARE(highest, 0);
    } else {
        QVERIFY(highest < k);
        if (k <= 1000) { // small ranges are covered from end to end
            QCOMPARE(lowest, 0);
            QCOMPARE(highest, k - 1);
        }
    }
}

void TstTicksRandom::randomRepeatsWithSeed()
{
    Random a(12345), b(12345);
    QList<int> first;
    for (int i = 0; i < 200; ++i) {
        first << a.random(11);
        QCOMPARE(b.random(11), first.last());
    }
    a.seed(12345);
    for (int i = 0; i < 200; ++i)
        QCOMPARE(a.random(11), first.at(i));

    // The draws are fixed by the generator alone, not by the library's
    // distributions: mt19937 seeded with 1 first yields 1791095845.
    Random one(1);
    QCOMPARE(one.random(INT_MAX), 1791095845);
    one.seed(1);
    QCOMPARE(one.random(10), 5);

    QVERIFY(&programRandom() == &programRandom());
}

// k = 1.5 * 2^30: a plain remainder makes values below 2^30 come up 3/4 of the
// time instead of 2/3.
void TstTicksRandom::randomIsUnbiased()
{
    const int k = 3 << 29;
    Random r(99);
    int low = 0;
    const int n = 6000;
    for (int i = 0; i < n; ++i)
        if (r.random(k) < (1 << 30))
            ++low;
    const double share = double(low) / n;
    QVERIFY2(share > 0.64 && share < 0.70, qPrintable(QString::number(share)));
}

QTEST_MAIN(TstTicksRandom)
#include "tst_ticks_random.moc"
