// The sound modules arrive after start-up: a missing one leaves the game
// silent, a present one is found beside the program, and music asked for
// before its module came is handed on when it does. Music switched off lets
// its module go, and comes back as often as it is switched on again.
#include "platform/audio/AudioModules.h"
#include "support/FakeMusicPlayer.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
bool synthMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libfluidsynth");
}
} // namespace

using namespace quirlo;

class TstAudioModules : public QObject {
    Q_OBJECT
private slots:
    void loads_data()
    {
        QTest::addColumn<bool>("present");
        QTest::newRow("missing: silent") << false;
        QTest::newRow("beside the program") << true;
    }
    void loads()
    {
        QFETCH(bool, present);
        QTemporaryDir empty;
        AudioModuleLoader loader(QStringList{present ? QCoreApplication::applicationDirPath() : empty.path()});
        int answers = 0;
        bool gotEffects = false, gotMusic = false;
        loader.requestEffects([&](std::unique_ptr<Effects> e) {
            ++answers;
            gotEffects = e != nullptr;
            if (e) {
                e->load({});
                e->play(1);   // no such effect: nothing, and no crash
            }
        });
        loader.requestMusic([&](std::unique_ptr<MusicPlayer> m) {
            ++answers;
            gotMusic = m != nullptr;
        });
        loader.requestEffects([&](std::unique_ptr<Effects>) { ++answers; });   // once only
        QTRY_COMPARE_WITH_TIMEOUT(answers, 2, 10000);
        QTest::qWait(50);
        QCOMPARE(answers, 2);
        QCOMPARE(gotEffects, present);
        QCOMPARE(gotMusic, present);
        loader.unload(AudioModule::Music);   // what it made is gone already
    }

    void deferredMusicHandsOn()
    {
        DeferredMusicPlayer late;
        late.open(QStringLiteral("/x/a.mid"));
        late.play();
        QVERIFY(!late.isPlaying());
        auto fake = std::make_unique<test::FakeMusicPlayer>();
        test::FakeMusicPlayer *f = fake.get();
        late.attach(std::move(fake));
        QCOMPARE(f->calls, (QStringList{"open a.mid", "play"}));
        QVERIFY(late.isPlaying());

        DeferredMusicPlayer paused;
        paused.open(QStringLiteral("/x/b.mid"));
        paused.play();
        paused.pause();
        auto fake2 = std::make_unique<test::FakeMusicPlayer>();
        test::FakeMusicPlayer *f2 = fake2.get();
        paused.attach(std::move(fake2));
        QCOMPARE(f2->calls, (QStringList{"open b.mid"}));

        DeferredMusicPlayer none;   // module missing: stays silent
        none.play();
        none.attach(nullptr);
        QVERIFY(!none.isPlaying());
    }

    // A player switching music on and off, now and then quickly: the module
    // is there whenever music is wanted, gone a moment after it is off, and a
    // switch of piece (stop, then play at once) keeps it.
    void musicModuleComesAndGoes()
    {
        QVERIFY2(!synthMapped(), "the test itself must not link the synthesizer");
        AudioModuleLoader loader(QStringList{QCoreApplication::applicationDirPath()});
        DeferredMusicPlayer music(std::chrono::milliseconds(100));
        music.open(QCoreApplication::applicationDirPath() + QStringLiteral("/quirlo-1-morning-dew.mid"));
        music.play();
        QVERIFY(!music.holdsPlayer());
        music.setLoader(&loader);
        for (int round = 0; round < 20; ++round) {
            QTRY_VERIFY_WITH_TIMEOUT(music.holdsPlayer(), 20000);
            QVERIFY(synthMapped());
            music.stop();
            music.play();   // the next piece
            QTest::qWait(150);
            QVERIFY(music.holdsPlayer());
            music.pause();
            if (round % 4 == 1) {   // on again before it went
                music.play();
                QTest::qWait(150);
                QVERIFY(music.holdsPlayer());
                music.pause();
            }
            QTRY_VERIFY_WITH_TIMEOUT(!music.holdsPlayer(), 5000);
            QVERIFY(!synthMapped());
            music.play();
        }
        // Off while the module is still on its way: it goes once it has come.
        music.pause();
        QTRY_VERIFY_WITH_TIMEOUT(!loader.requested(AudioModule::Music), 20000);
        QVERIFY(!music.holdsPlayer());
        QVERIFY(!synthMapped());
    }
};

QTEST_MAIN(TstAudioModules)
#include "tst_audiomodules.moc"
