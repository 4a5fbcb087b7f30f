// The entry scrambling against vectors worked out with exact rationals by
// tools/chiffre_vectors.py, and its inverse.
#include "besttimes/Chiffre.h"

#include <QRandomGenerator>
#include <QTest>

using namespace quirlo;

class TestChiffre : public QObject {
    Q_OBJECT
private slots:
    void vectors_data();
    void vectors();
    void otherKeys_data();
    void otherKeys();
    void inverseOfRandomTexts();
};

void TestChiffre::vectors_data()
{
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("scrambled");
    // Printed by: python3 tools/chiffre_vectors.py
    const struct {
        const char *plain;
        const char *scrambled;
    } rows[] = {
        {"0,Mr. Brain", "A,Ez. qb3ZI"},
        {"", ""},
        {"A", "K"},
        {"0", "A"},
        {"1234,Anna", "BuvC,FSX3"},
        {"2147483647,Zz9", "CtwFeDiqXy,ECH"},
        {"37,Jürgen, der Große", "Dz,RüwLOG, Irz U1dßw"},
        // Long enough for plain double arithmetic to go astray (from position 34).
        {"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA",
         "K22IkFpud1fpNIbOKzOSK8Tu4eSCVneeJgI69nxP6ChW1ki65IMFo4YvDHJRdveF"},
        {"zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz",
         "9rr7Z4ejSqUeC7QD9oDH9xIjtTH1KcTT8V7vycmEv1WLqZXvu7B4dtNk268GSkT4Gg8VADP0A4P5tWLQUFMK"},
    };
    for (const auto &r : rows)
        QTest::newRow(r.plain) << QString::fromUtf8(r.plain) << QString::fromUtf8(r.scrambled);
}

void TestChiffre::vectors()
{
    QFETCH(QString, plain);
    QFETCH(QString, scrambled);
    QCOMPARE(Chiffre(plain, kChiffreKey), scrambled);
    QCOMPARE(Chiffre(scrambled, -kChiffreKey), plain);
    // The last position a stored text keeps, from the same script.
    QCOMPARE(chiffreShifts(kChiffreKey, 255).at(254), 26);
    QCOMPARE(chiffreShifts(-kChiffreKey, 3), (std::vector<int>{-10, -54, -54}));
}

void TestChiffre::otherKeys_data()
{
    // The start value by long division, from tiny to large quotients (same script).
    QTest::addColumn<int>("key");
    QTest::addColumn<std::vector<int>>("shifts");
    QTest::newRow("1") << 1 << std::vector<int>{19, 30, 12, 41, 19, 19, 38, 56};
    QTest::newRow("7") << 7 << std::vector<int>{14, 38, 34, 33, 52, 34, 33, 23};
    QTest::newRow("min") << int(INT32_MIN) << std::vector<int>{-35, -52, -33, -7, -12, -4, -29, -55};
    QTest::newRow("max") << int(INT32_MAX) << std::vector<int>{16, 30, 39, 20, 1, 52, 7, 52};
}

void TestChiffre::otherKeys()
{
    QFETCH(int, key);
    QFETCH(std::vector<int>, shifts);
    QCOMPARE(chiffreShifts(key, 8), shifts);
}

void TestChiffre::inverseOfRandomTexts()
{
    // Letters, digits and characters of other scripts (umlauts, CJK, a
    // surrogate pair, punctuation): only the 62 alphabet characters move.
    const QString pool = QString::fromUtf8("AZaz09Mm5,. -äÖßéñ漢字名前😀\\\"=[]");
    QRandomGenerator rng(4711);
    for (int round = 0; round < 300; ++round) {
        const int length = round < 256 ? round : rng.bounded(256);
        QString text;
        while (text.size() < length) {
            const QChar c = pool[rng.bounded(pool.size())];
            if (c.isSurrogate())
                continue;
            text += c;
        }
        const QString scrambled = Chiffre(text, kChiffreKey);
        QCOMPARE(scrambled.size(), text.size());
        for (int i = 0; i < text.size(); ++i) {
            const bool alphabet = text[i].unicode() < 128 && text[i].isLetterOrNumber();
            if (!alphabet)
                QCOMPARE(scrambled[i], text[i]);
        }
        QCOMPARE(Chiffre(scrambled, -kChiffreKey), text);
    }
    const QString emoji = QString::fromUtf8("a😀b");
    QCOMPARE(Chiffre(Chiffre(emoji, kChiffreKey), -kChiffreKey), emoji);
    QCOMPARE(Chiffre(emoji, kChiffreKey).mid(1, 2), emoji.mid(1, 2));
}

QTEST_APPLESS_MAIN(TestChiffre)
#include "tst_chiffre.moc"
