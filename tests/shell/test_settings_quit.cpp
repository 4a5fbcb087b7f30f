// What the quit saves, played on the real window: only what this run
// changed, so two copies keep each other's changes; nothing when nothing
// changed (no message, even on a read-only disk); and settings that cannot
// be read are named at the start and left alone.
#include "language/Language.h"
#include "shell/Main.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

using namespace quirlo;

namespace {

QString dataDir()
{
    return QDir(qEnvironmentVariable("QUIRLO_DATA_DIR")).absolutePath() + QLatin1Char('/');
}

const QByteArray kStored = "[V1]\ncommon\\dmode=1\ncommon\\gmode=1\ncommon\\guide=15\ncommon\\hmode=1\ncommon\\mode=0\n"
                           "common\\music=1\ncommon\\pmode=3\ncommon\\preview=1\ncommon\\rmode=1\ncommon\\sound=1\n"
                           "common\\tongue=0\ncommon\\zoom=1\nhighscore\\glog010=\"Bz,INsF\"\n";

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

ino_t inode(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// Notes and closes every modal window that comes up while it lives: a
// message nobody should see would otherwise hang the test.
class ModalWatch {
public:
    ModalWatch()
    {
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                QString text;
                for (QLabel *l : w->findChildren<QLabel *>())
                    text += l->text();
                seen << text;
                QTest::keyClick(w, Qt::Key_Escape);
            }
        });
        poll_.start(10);
    }
    QStringList seen;

private:
    QTimer poll_;
};

} // namespace

class TestSettingsQuit : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString ini() const { return dir.filePath(QStringLiteral("Quirlo.conf")); }
    Random rng{3};

private slots:
    void init()
    {
        QFile::remove(ini());
        QFile::remove(ini() + QStringLiteral(".bak"));
        tongue = -1;
    }

    // Copy A picks a level, copy B turns the sound off; whichever quits
    // last, both changes stay, and so does the best time.
    void twoCopiesKeepEachOthersChanges_data()
    {
        QTest::addColumn<bool>("levelFirst");
        QTest::newRow("the level's copy quits first") << true;
        QTest::newRow("the sound's copy quits first") << false;
    }
    void twoCopiesKeepEachOthersChanges()
    {
        QFETCH(bool, levelFirst);
        QVERIFY(writeAll(ini(), kStored));
        ModalWatch watch;
        for (int round = 0; round < 3; ++round) {
            SettingsStore storeA(ini()), storeB(ini());
            auto a = std::make_unique<TMainForm>(storeA, dataDir(), rng);
            auto b = std::make_unique<TMainForm>(storeB, dataDir(), rng);
            QVERIFY(a->FormCreate());
            QVERIFY(b->FormCreate());
            a->cycle().setLevel(0, 3 + round);
            b->findChild<QToolButton *>(QStringLiteral("soundbtn"))->setChecked(round % 2 == 0 ? false : true);
            TMainForm *first = levelFirst ? a.get() : b.get();
            TMainForm *second = levelFirst ? b.get() : a.get();
            QVERIFY(first->close());
            QVERIFY(second->close());
            QVERIFY(!a->saveFailed() && !b->saveFailed());
            SettingsStore back(ini());
            QCOMPARE(back.readInteger(kCommon, QStringLiteral("gmode"), 1), 3 + round);
            QCOMPARE(back.readInteger(kCommon, QStringLiteral("sound"), 1), round % 2 == 0 ? 0 : 1);
            QCOMPARE(back.readText(QStringLiteral("highscore"), QStringLiteral("glog010"), {}), QStringLiteral("Bz,INsF"));
        }
        QCOMPARE(watch.seen, QStringList());
    }

    // Nothing changed: nothing is written (the file is the same file, no
    // backup), nothing is said, and the exit is a clean one: also where the
    // disk is read-only.
    void nothingChangedSavesNothing_data()
    {
        QTest::addColumn<bool>("readOnlyDisk");
        QTest::newRow("writable") << false;
        QTest::newRow("read-only disk") << true;
    }
    void nothingChangedSavesNothing()
    {
        QFETCH(bool, readOnlyDisk);
        QString file = ini();
        ModalWatch watch;
        // A run before: the window's place is stored too.
        const auto play = [&] {
            SettingsStore s(file);
            TMainForm form(s, dataDir(), rng);
            QVERIFY(form.FormCreate());
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            QVERIFY(form.close());
            QVERIFY(!form.saveFailed());
        };
        const QString mnt = dir.filePath(QStringLiteral("mnt"));
        bool mounted = false;
        auto unmount = qScopeGuard([&] {
            if (mounted)
                QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), mnt});
        });
        if (readOnlyDisk) {
            QVERIFY(QDir().mkpath(mnt));
            if (::geteuid() != 0 ||
                QProcess::execute(QStringLiteral("mount"), {"-t", "tmpfs", "-o", "size=64k", "tmpfs", mnt}) != 0)
                QSKIP("this test mounts a small tmpfs, which needs root and the right to mount");
            mounted = true;
            file = mnt + QStringLiteral("/Quirlo.conf");
        }
        QVERIFY(writeAll(file, kStored));
        play();
        QFile::remove(file + QStringLiteral(".bak"));
        if (readOnlyDisk)
            QCOMPARE(QProcess::execute(QStringLiteral("mount"), {"-o", "remount,ro", mnt}), 0);
        const QByteArray stored = readAll(file);
        const ino_t before = inode(file);
        for (int run = 0; run < 2; ++run)
            play();
        QCOMPARE(watch.seen, QStringList());
        QCOMPARE(readAll(file), stored);
        QCOMPARE(inode(file), before);
        QVERIFY(!QFile::exists(file + QStringLiteral(".bak")));
    }

    // A pipe where the settings should be: the game starts at once with its
    // defaults, names the place in the player's language (the desktop's,
    // as none can be read) and quits without a word and without writing.
    void unreadableSettingsNamedAtStart()
    {
        const QString fifo = ini();
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        ModalWatch watch;
        {
            SettingsStore s(fifo);
            TMainForm form(s, dataDir(), rng);
            QVERIFY(form.FormCreate());
            QVERIFY(tongue == 0 || tongue == 1);
            const QString warning = form.startWarning();
            QVERIFY2(warning.contains(QDir::toNativeSeparators(fifo)), qPrintable(warning));
            QVERIFY2(warning.contains(german() ? QStringLiteral("FIFO") : QStringLiteral("named pipe (FIFO)")),
                     qPrintable(warning));
            form.cycle().setLevel(0, 5);
            QVERIFY(form.close());
            QVERIFY(!form.saveFailed());
        }
        QCOMPARE(watch.seen, QStringList());
        struct stat st {};
        QVERIFY(::lstat(QFile::encodeName(fifo).constData(), &st) == 0 && S_ISFIFO(st.st_mode));
        QVERIFY(!QFile::exists(fifo + QStringLiteral(".bak")));
        QVERIFY(::unlink(QFile::encodeName(fifo).constData()) == 0);

        // A file it can read: no word at the start.
        QVERIFY(writeAll(ini(), kStored));
        SettingsStore s(ini());
        TMainForm form(s, dataDir(), rng);
        QVERIFY(form.FormCreate());
        QCOMPARE(form.startWarning(), QString());
    }
};

QTEST_MAIN(TestSettingsQuit)
#include "test_settings_quit.moc"
