// The embedded effects and the synthesizer behind the music, with no audio
// device: effects are checked as files, pieces are rendered into memory.
#include "platform/FluidMusicPlayer.h"
#include "platform/Wave.h"
#include "resources/Sounds.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

using namespace quirlo;

class TstSound : public QObject {
    Q_OBJECT
private slots:
    void embeddedEffects_data()
    {
        QTest::addColumn<int>("effect");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("fileSize");
        QTest::addColumn<int>("dataSize");   // -1: not fixed, only what the file leaves for it
        QTest::newRow("1 DUREV click") << 1 << 11025 << 450 << 391;
        QTest::newRow("2 ZEDUZI rumble") << 2 << 22050 << 10732 << -1;
        QTest::newRow("3 RODE ratchet") << 3 << 11000 << 2670 << 2625;
        QTest::newRow("4 RAZID slide") << 4 << 22050 << 4616 << -1;
        QTest::newRow("5 fanfare") << 5 << 22050 << 40706 << 40662;
    }

    void embeddedEffects()
    {
        QFETCH(int, effect);
        QFETCH(int, rate);
        QFETCH(int, fileSize);
        QFETCH(int, dataSize);
        const QList<QByteArray> effects = soundEffects();
        QCOMPARE(effects.size(), kEffects);
        const QByteArray &file = effects[effect - 1];
        QCOMPARE(file.size(), fileSize);
        const WaveInfo w = parseWave(file);
        QVERIFY(w.valid);
        QCOMPARE(qint64(w.riffSize), qint64(fileSize - 8));
        QCOMPARE(int(w.formatTag), 1);
        QCOMPARE(int(w.channels), 1);
        QCOMPARE(int(w.bitsPerSample), 8);
        QCOMPARE(int(w.sampleRate), rate);
        if (dataSize >= 0)
            QCOMPARE(int(w.dataSize), dataSize);
        QCOMPARE(w.samples.size(), qsizetype(w.dataSize));
        // Not silence, and starting and ending at the midpoint (no click of its own).
        const auto *s = reinterpret_cast<const unsigned char *>(w.samples.constData());
        int peak = 0;
        for (qsizetype i = 0; i < w.samples.size(); ++i)
            peak = std::max(peak, std::abs(s[i] - 128));
        QVERIFY2(peak > 64, qPrintable(QString::number(peak)));
        QVERIFY(std::abs(s[0] - 128) <= 2 && std::abs(s[w.samples.size() - 1] - 128) <= 2);
        // Converted for the output: same length in time.
        const QByteArray pcm = waveToPcm16(w, 44100);
        QCOMPARE(pcm.size() / 2, qsizetype(w.dataSize) * 44100 / rate);
    }

    void damagedWavesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("file");
        const QByteArray good = soundEffects().value(0);
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not RIFF") << QByteArray("RIFX").append(good.mid(4));
        QTest::newRow("cut short") << good.left(200);
        QByteArray huge = good;
        huge[42] = char(0xff);   // a chunk size far past the end
        QTest::newRow("chunk past the end") << huge;
    }

    void damagedWavesAreRefused()
    {
        QFETCH(QByteArray, file);
        QVERIFY(!parseWave(file).valid);
    }

    void shippedPiecesSound()
    {
        const QString soundfont = findSoundfont();
        if (soundfont.isEmpty())
            QSKIP("no General MIDI soundfont installed (fluid-soundfont-gm)");
        const QDir data(qEnvironmentVariable("QUIRLO_DATA_DIR"));
        const QStringList pieces = data.entryList({QStringLiteral("*.mid")}, QDir::Files, QDir::Name);
        QCOMPARE(pieces.size(), 3);
        for (const QString &name : pieces) {
            QFile f(data.filePath(name));
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray midi = f.readAll();
            QVERIFY2(isPlayableMidi(midi), qPrintable(name));
            const QVector<qint16> pcm = FluidMusicPlayer::render(midi, soundfont, 4.0);
            QCOMPARE(pcm.size(), qsizetype(4 * 44100 * 2));
            
            double sum = 0;
            int peak = 0;
            for (qint16 v : pcm) {
                sum += double(v) * v;
                peak = std::max(peak, std::abs(int(v)));
            }
            const double rms = std::sqrt(sum / pcm.size());
            // Clearly audible, and not clipping.
            QVERIFY2(rms > 300 && peak < 32000, qPrintable(QStringLiteral("%1: rms %2, peak %3").arg(name).arg(rms).arg(peak)));
        }
    }

    void damagedMidiIsRefused_data()
    {
        QTest::addColumn<QByteArray>("file");
        QFile f(QDir(qEnvironmentVariable("QUIRLO_DATA_DIR")).filePath(QStringLiteral("quirlo-2-moon-lake.mid")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray good = f.readAll();
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text") << QByteArray("this is not music\n");
        QTest::newRow("header only") << good.left(14);
        QTest::newRow("cut in a track") << good.left(good.size() / 2);
        QByteArray bad = good;
        bad[18] = char(0x7f);   // first track's length far past the end
        QTest::newRow("track length past the end") << bad;
    }

    void damagedMidiIsRefused()
    {
        QFETCH(QByteArray, file);
        QVERIFY(!isPlayableMidi(file));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("broken.mid"));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file);
        out.close();
        // The player refuses it and stays silent, however often it is asked.
        FluidMusicPlayer player(findSoundfont());
        QVERIFY(!player.open(path));
        for (int i = 0; i < 3; ++i) {
            player.play();
            QVERIFY(!player.isPlaying());
        }
        player.close();
        QVERIFY(FluidMusicPlayer::render(file, findSoundfont(), 0.5).isEmpty());
    }

    void noSoundfontMeansSilence()
    {
        FluidMusicPlayer player{QString()};
        QVERIFY(!player.open(QDir(qEnvironmentVariable("QUIRLO_DATA_DIR")).filePath(QStringLiteral("quirlo-1-morning-dew.mid"))));
        player.play();
        QVERIFY(!player.isPlaying());
    }
};

QTEST_GUILESS_MAIN(TstSound)
#include "tst_sound.moc"
