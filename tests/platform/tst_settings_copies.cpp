// Two running copies of the game on one settings file, and a store made
// on another thread.
#include "SettingsFixture.h"

#include <thread>

using namespace quirlo;
using namespace quirlo::test;

class TstSettingsCopies : public SettingsFixture {
    Q_OBJECT
private slots:
    void init() { fresh(); }
    void otherCopysSaveSurvives();
    void refreshSeesOtherCopy();
    void updateMergesUnderLock();
    void storeMadeOnAnotherThreadSavesSoon();
};

// A save merges into the file as it is now: what another running copy saved
// meanwhile (a best time) is kept.
void TstSettingsCopies::otherCopysSaveSurvives()
{
    SettingsStore first(ini());
    SettingsStore second(ini());
    second.writeText(QStringLiteral("highscore"), QStringLiteral("glog01"), QStringLiteral("Anna"));
    QVERIFY(second.sync());
    first.writeInteger(QStringLiteral("common"), QStringLiteral("gmode"), 3);
    QVERIFY(first.sync());
    QCOMPARE(first.readText(QStringLiteral("highscore"), QStringLiteral("glog01"), {}), QStringLiteral("Anna"));
    SettingsStore back(ini());
    QCOMPARE(back.readText(QStringLiteral("highscore"), QStringLiteral("glog01"), {}), QStringLiteral("Anna"));
    QCOMPARE(back.readInteger(QStringLiteral("common"), QStringLiteral("gmode"), 1), 3);
}

void TstSettingsCopies::refreshSeesOtherCopy()
{
    SettingsStore first(ini());
    SettingsStore second(ini());
    second.writeText(QStringLiteral("highscore"), QStringLiteral("glog010"), QStringLiteral("Anna"));
    QVERIFY(second.sync());
    first.writeInteger(QStringLiteral("common"), QStringLiteral("gmode"), 3);   // not saved yet
    QCOMPARE(first.readText(QStringLiteral("highscore"), QStringLiteral("glog010"), {}), QString());
    first.refresh();
    QCOMPARE(first.readText(QStringLiteral("highscore"), QStringLiteral("glog010"), {}), QStringLiteral("Anna"));
    QCOMPARE(first.readInteger(QStringLiteral("common"), QStringLiteral("gmode"), 1), 3);
}

// A change made under the lock sees what another copy saved just before.
void TstSettingsCopies::updateMergesUnderLock()
{
    SettingsStore first(ini());
    SettingsStore second(ini());
    const auto append = [](SettingsStore &s, const QString &who) {
        return s.update([&] {
            const QString now = s.readText(QStringLiteral("highscore"), QStringLiteral("names"), {});
            s.writeText(QStringLiteral("highscore"), QStringLiteral("names"), now + who);
        });
    };
    for (int round = 0; round < 10; ++round) {
        QVERIFY(append(first, QStringLiteral("a")));
        QVERIFY(append(second, QStringLiteral("b")));
    }
    QCOMPARE(SettingsStore(ini()).readText(QStringLiteral("highscore"), QStringLiteral("names"), {}),
             QStringLiteral("ab").repeated(10));
}

// The program reads its store on a helper thread that ends before play
// begins; a write during play must still reach the disk soon, not at quit.
void TstSettingsCopies::storeMadeOnAnotherThreadSavesSoon()
{
    std::unique_ptr<SettingsStore> store;
    std::thread([&] { store = std::make_unique<SettingsStore>(ini()); }).join();
    store->writeText(QStringLiteral("highscore"), QStringLiteral("glog01"), QStringLiteral("Anna"));
    QTRY_COMPARE(SettingsStore(ini()).readText(QStringLiteral("highscore"), QStringLiteral("glog01"), {}),
                 QStringLiteral("Anna"));
}

QTEST_MAIN(TstSettingsCopies)
#include "tst_settings_copies.moc"
