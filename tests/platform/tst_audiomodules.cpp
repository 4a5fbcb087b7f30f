// The sound modules arrive after start-up: a missing one leaves the game
// silent, a present one is found beside the program, and music asked for
// before its module came is handed on when it does.
#include "platform/audio/AudioModules.h"
#include "support/FakeMusicPlayer.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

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
};

QTEST_MAIN(TstAudioModules)
#include "tst_audiomodules.moc"
