// The record of play's file: rows written and read back, two copies taking
// turns, a damaged file moved aside, a folder that cannot be written, and
// the CSV made from it.
#include "record/HistoryCsv.h"
#include "record/RecordStore.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace quirlo;

namespace {

DealRecord sample(int i)
{
    DealRecord r;
    r.finishedMs = 1'700'000'000'000 + i * 60'000LL;
    r.puzzle = i % 4;
    r.level = 1 + i % 9;
    r.colours = r.puzzle == 2 ? 1 + i % 5 : 0;
    r.deal = 4711u + static_cast<std::uint32_t>(i) * 999'983u;
    r.solved = i % 3 != 0;
    r.clock = 90 + i;
    r.moves = 10 + i;
    r.undos = i % 2;
    r.hints = i % 5 == 0;
    r.restarts = i % 4 == 1;
    r.shortest = i % 2 ? 7 : -1;
    r.counted = r.solved && !r.hints;
    r.kind = r.hints ? QStringLiteral("helped") : QStringLiteral("counted");
    r.resumed = i % 7 == 3;
    return r;
}

bool running_as_root()
{
    return geteuid() == 0;
}

} // namespace

class TestRecordStore : public QObject {
    Q_OBJECT

private slots:
    void writtenAndReadBack()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("deep/Zintar/Quirlo.db"));
        std::vector<DealRecord> written;
        {
            RecordStore store(path);
            QVERIFY(!store.isOpen());   // nothing before the first use
            for (int i = 0; i < 25; ++i) {
                written.push_back(sample(i));
                QVERIFY2(store.append(written.back()), qPrintable(store.error()));
            }
        }
        // Another run reads what this one wrote, in order, every field.
        RecordStore again(path);
        QCOMPARE(again.readAll(), written);
        QVERIFY(again.takeMovedAside().isEmpty());
    }

    // Two copies of the game each hold the file open and append in turns.
    void twoCopiesAppendInTurn()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Quirlo.db"));
        RecordStore a(path), b(path);
        for (int i = 0; i < 40; ++i)
            QVERIFY2((i % 3 ? a : b).append(sample(i)), qPrintable(a.error() + b.error()));
        const auto fromA = a.readAll();
        QCOMPARE(fromA.size(), std::size_t(40));
        QCOMPARE(b.readAll(), fromA);
        for (int i = 0; i < 40; ++i)
            QCOMPARE(fromA[i].deal, sample(i).deal);
    }

    // A copy killed (kill -9) while it appends as fast as it can: the file
    // opens as it was after some whole record, every row intact, and takes
    // the next one.
    void killedWhileWritingStaysWhole()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Quirlo.db"));
        {
            RecordStore made(path);
            QVERIFY(made.append(sample(0)));
        }
        for (int round = 0; round < 3; ++round) {
            const std::size_t before = RecordStore(path).readAll().size();
            const pid_t child = fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                RecordStore store(path);
                for (int i = int(before);; ++i)
                    store.append(sample(i));
            }
            // Until it has written a few rows, then in the middle of the next.
            for (int tries = 0; tries < 2000 && RecordStore(path).readAll().size() < before + 20; ++tries)
                usleep(2000);
            ::kill(child, SIGKILL);
            int status = 0;
            waitpid(child, &status, 0);
            RecordStore after(path);
            const auto rows = after.readAll();
            QVERIFY2(rows.size() >= before + 20, qPrintable(after.error()));
            for (std::size_t i = 0; i < rows.size(); ++i)
                QCOMPARE(rows[i], sample(int(i)));
            QVERIFY(after.takeMovedAside().isEmpty());
            QVERIFY(after.append(sample(int(rows.size()))));
        }
    }

    void damagedFileMovedAside_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("text") << QByteArray("this is not a database\n").repeated(200);
        QTest::newRow("cut header") << QByteArray("SQLite format 3\0", 16) + QByteArray(50, '\x01');
        QTest::newRow("zeros") << QByteArray(8192, '\0');
        // A database of its own kind, but not ours.
        QTest::newRow("foreign") << QByteArray();
    }
    void damagedFileMovedAside()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Quirlo.db"));
        if (content.isEmpty()) {
            RecordStore other(path);
            QVERIFY(other.append(sample(1)));
        }
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            if (content.isEmpty()) {
                // Our header, somebody else's pages: the table's root is gone.
                f.seek(4096);
                f.write(QByteArray(4096 * 3, '\x5a'));
            } else {
                f.resize(0);
                f.write(content);
            }
        }
        const QByteArray before = [&] { QFile f(path); f.open(QIODevice::ReadOnly); return f.readAll(); }();
        RecordStore store(path);
        QVERIFY2(store.append(sample(2)), qPrintable(store.error()));
        const QString aside = store.takeMovedAside();
        QVERIFY(!aside.isEmpty());
        QVERIFY(store.takeMovedAside().isEmpty());   // told once
        QFile kept(aside);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), before);            // nothing of the old file lost
        QCOMPARE(store.readAll(), std::vector<DealRecord>{sample(2)});
    }

    // A folder that cannot be written: the store says so, nothing breaks,
    // and once the folder can be written the next record goes in. Root
    // writes into any folder, so there the way is blocked by a file.
    void readOnlyFolder_data()
    {
        QTest::addColumn<bool>("byMode");
        QTest::newRow("a file where the folder should be") << false;
        if (!running_as_root())
            QTest::newRow("folder without write permission") << true;
    }
    void readOnlyFolder()
    {
        QFETCH(bool, byMode);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("Zintar"));
        if (byMode) {
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0555) == 0);
        } else {
            QFile blocker(folder);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        RecordStore store(folder + QStringLiteral("/Quirlo.db"));
        QVERIFY(!store.append(sample(0)));
        QVERIFY(store.error().contains(QStringLiteral("Quirlo.db")));
        QVERIFY(!store.append(sample(1)));
        QVERIFY(store.takeMovedAside().isEmpty());
        if (byMode)
            QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
        else
            QVERIFY(QFile::remove(folder));
        QVERIFY2(store.append(sample(2)), qPrintable(store.error()));
        QCOMPARE(store.readAll(), std::vector<DealRecord>{sample(2)});
    }

    void csvHasHeaderAndOneLineADeal()
    {
        QTemporaryDir dir;
        RecordStore store(dir.filePath(QStringLiteral("Quirlo.db")));
        DealRecord r = sample(2);   // RODE, solved
        r.clock = 917;
        QVERIFY(store.append(r));
        QVERIFY(store.append(sample(3)));
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        QString error;
        QVERIFY(exportHistory(store, out, &error));
        const QList<QByteArray> lines = out.data().split('\n');
        QCOMPARE(lines.size(), 4);   // header, two deals, the last line's end
        const QList<QByteArray> header = lines[0].split(',');
        for (const char *column : {"finished", "puzzle", "level", "colours", "deal", "result", "time_s", "moves",
                                   "shortest", "undos", "hints", "counted"})
            QVERIFY2(header.contains(column), column);
        const QList<QByteArray> row = lines[1].split(',');
        QCOMPARE(row.size(), header.size());
        const auto at = [&](const char *c) { return row[header.indexOf(c)]; };
        QCOMPARE(at("finished"), QByteArray("2023-11-14T22:15:20Z"));
        QCOMPARE(at("puzzle"), QByteArray("RODE"));
        QCOMPARE(at("colours"), QByteArray::number(r.colours));
        QCOMPARE(at("deal"), QByteArray::number(r.deal));
        QCOMPARE(at("result"), QByteArray("solved"));
        QCOMPARE(at("time_s"), QByteArray("183.4"));
        QCOMPARE(at("counted"), QByteArray("1"));
        QCOMPARE(lines[2].split(',')[header.indexOf("shortest")], QByteArray("7"));
        QCOMPARE(lines[2].split(',')[header.indexOf("result")], QByteArray("given up"));
    }
};

QTEST_GUILESS_MAIN(TestRecordStore)
#include "test_recordstore.moc"
