// The embedded effects, the mixer and the synthesizer behind the music, with
// no sound server: the output is rendered by hand, as its thread would.
#include "platform/audio/EffectPlayer.h"
#include "platform/audio/FluidMusicPlayer.h"
#include "platform/audio/Wave.h"
#include "resources/Sounds.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QtTest>
#include <array>
#include <atomic>
#include <cmath>
#include <fluidsynth.h>
#include <sys/stat.h>

using namespace quirlo;

namespace {

// The output as its thread drives it, a block at a time, by the test.
class ManualOutput final : public audio::Output {
public:
    audio::Mixer mixer;
    std::atomic<bool> woken{false};
    void playEffect(audio::Samples s) override { mixer.startEffect(std::move(s)); }
    void attachMusic(audio::MusicSource *m) override { mixer.setMusic(m); }
    void detachMusic(audio::MusicSource *) override { mixer.setMusic(nullptr); }
    void wakeMusic() override { woken = true; }
    std::atomic<audio::MusicSource *> toRelease{nullptr};
    std::atomic<bool> redone{false};
    void releaseMusic(audio::MusicSource *m) override { toRelease = m; }
    void redoMusic() override { redone = true; }
    // One block of `frames`; its loudest sample.
    float block(int frames = 441)
    {
        if (woken.exchange(false))
            mixer.wakeMusic();
        if (audio::MusicSource *m = toRelease.exchange(nullptr))
            m->release();
        std::vector<float> buf(std::size_t(frames) * 2);
        mixer.render(buf.data(), frames);
        float peak = 0;
        for (float v : buf)
            peak = std::max(peak, std::abs(v));
        return peak;
    }
};

// One middle C of 480 ticks at 120 beats a minute: a piece of 0.5 s.
QByteArray shortPiece()
{
    const char track[] = "\x00\xc0\x00" "\x00\x90\x3c\x64" "\x83\x60\x80\x3c\x40" "\x00\xff\x2f\x00";
    QByteArray midi("MThd\0\0\0\x06\0\0\0\x01\x01\xe0", 14);
    midi += QByteArray("MTrk\0\0\0", 7) + char(sizeof track - 1) + QByteArray(track, sizeof track - 1);
    return midi;
}

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &data)
{
    const QString path = dir.filePath(name);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return {};
    out.write(data);
    return path;
}

} // namespace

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
        QVERIFY2(!soundfont.isEmpty(), "no soundfont: data/quirlo.sf2 is missing");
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

    // Every program a piece chooses is in the game's soundfont, and every
    // channel that plays notes is heard: each MIDI channel is rendered to its
    // own dry stereo pair.
    void everyChannelOfEveryPieceSounds_data()
    {
        QTest::addColumn<QString>("piece");
        for (const char *name : {"quirlo-1-morning-dew.mid", "quirlo-2-moon-lake.mid", "quirlo-3-cloud-play.mid"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void everyChannelOfEveryPieceSounds()
    {
        QFETCH(QString, piece);
        const QByteArray midi = readPiece(QDir(qEnvironmentVariable("QUIRLO_DATA_DIR")).filePath(piece));
        QVERIFY(isPlayableMidi(midi));
        fluid_settings_t *settings = new_fluid_settings();
        fluid_settings_setint(settings, "synth.audio-channels", 16);
        fluid_settings_setint(settings, "synth.audio-groups", 16);
        fluid_settings_setint(settings, "synth.reverb.active", 0);
        fluid_settings_setint(settings, "synth.chorus.active", 0);
        fluid_synth_t *synth = new_fluid_synth(settings);
        const auto cleanUp = qScopeGuard([&] {
            delete_fluid_synth(synth);
            delete_fluid_settings(settings);
        });
        QVERIFY(fluid_synth_sfload(synth, QFile::encodeName(findSoundfont()).constData(), 1) != FLUID_FAILED);
        struct Seen {
            fluid_synth_t *synth;
            std::array<bool, 16> notes{};
            std::vector<int> missing;   // programs
        } seen{synth, {}, {}};
        fluid_player_t *player = new_fluid_player(synth);
        const auto dropPlayer = qScopeGuard([&] { delete_fluid_player(player); });
        fluid_player_set_playback_callback(
            player,
            [](void *data, fluid_midi_event_t *event) {
                auto *s = static_cast<Seen *>(data);
                const int channel = fluid_midi_event_get_channel(event);
                const int type = fluid_midi_event_get_type(event);
                if (type == 0x90 && fluid_midi_event_get_velocity(event) > 0)
                    s->notes[std::size_t(channel)] = true;
                const int done = fluid_synth_handle_midi_event(s->synth, event);
                // FluidSynth stands in its first preset for a program the font lacks.
                if (type == 0xc0) {
                    fluid_preset_t *preset = fluid_synth_get_channel_preset(s->synth, channel);
                    if (!preset || fluid_preset_get_num(preset) != fluid_midi_event_get_program(event))
                        s->missing.push_back(fluid_midi_event_get_program(event));
                }
                return done;
            },
            &seen);
        QCOMPARE(fluid_player_add_mem(player, midi.constData(), size_t(midi.size())), FLUID_OK);
        QCOMPARE(fluid_player_play(player), FLUID_OK);
        constexpr int kBlock = 1024;
        std::vector<std::vector<float>> out(32, std::vector<float>(kBlock));
        std::vector<float *> outs;
        for (auto &o : out)
            outs.push_back(o.data());
        std::array<float, 16> peak{};
        for (int blocks = 0; fluid_player_get_status(player) == FLUID_PLAYER_PLAYING && blocks < 12000; ++blocks) {
            for (auto &o : out)
                std::fill(o.begin(), o.end(), 0.0f);
            QCOMPARE(fluid_synth_process(synth, kBlock, 0, nullptr, 32, outs.data()), FLUID_OK);
            for (int i = 0; i < 32; ++i) {
                float &p = peak[std::size_t(i / 2)];
                for (std::size_t k = 0; k < kBlock && p <= 0.01f; ++k)   // heard once is enough
                    p = std::max(p, std::abs(out[std::size_t(i)][k]));
            }
        }
        QCOMPARE(fluid_player_get_status(player), FLUID_PLAYER_DONE);
        QCOMPARE(seen.missing, std::vector<int>());
        QVERIFY(std::count(seen.notes.begin(), seen.notes.end(), true) >= 4);
        for (int c = 0; c < 16; ++c) {
            if (seen.notes[std::size_t(c)])   // -40 dBFS: clearly heard, not a stray voice
                QVERIFY2(peak[std::size_t(c)] > 0.01f, qPrintable(QStringLiteral("channel %1: peak %2").arg(c + 1).arg(peak[std::size_t(c)])));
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
        // The player refuses it once read and stays silent, however often
        // the clock tick asks, without waking the output.
        auto output = std::make_shared<ManualOutput>();
        FluidMusicPlayer player(findSoundfont(), output);
        player.open(path);
        player.play();
        QTRY_VERIFY_WITH_TIMEOUT(!player.isPlaying(), 5000);
        output->woken = false;
        for (int i = 0; i < 3; ++i) {
            player.play();
            QVERIFY(!player.isPlaying());
            QCOMPARE(output->block(), 0.0f);
        }
        QVERIFY(!output->woken);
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

    // A piece is over once its last event has played, not once its last
    // note has faded: the clock tick's play then starts it again, so it
    // loops with no gap, time after time.
    void pieceEndsAtItsLastEvent()
    {
        QVERIFY2(!findSoundfont().isEmpty(), "no soundfont: data/quirlo.sf2 is missing");
        QTemporaryDir dir;
        auto output = std::make_shared<ManualOutput>();
        FluidMusicPlayer player(findSoundfont(), output);
        QVERIFY(player.open(writeFile(dir, QStringLiteral("short.mid"), shortPiece())));
        player.play();
        QTRY_VERIFY_WITH_TIMEOUT(output->woken, 10000);   // set up and read
        for (int round = 0; round < 3; ++round) {
            int blocks = 0;       // of 10 ms
            int onset = -1;
            while (player.isPlaying() && blocks < 400) {
                if (output->block() > 0.01f && onset < 0)
                    onset = blocks;
                ++blocks;
            }
            QVERIFY2(onset >= 0 && onset <= 2, qPrintable(QString::number(onset)));
            QVERIFY2(blocks >= 49 && blocks <= 53, qPrintable(QStringLiteral("round %1: %2 blocks").arg(round).arg(blocks)));
            player.play();   // the next tick
            QVERIFY(player.isPlaying());
        }
        // Paused, it is silent at once and lets the output rest.
        player.pause();
        QVERIFY(!player.isPlaying());
        output->block();
        QCOMPARE(output->block(), 0.0f);
        QVERIFY(!output->mixer.busy());
    }

    // Switched off, the player lets the synthesizer go on the output's
    // thread; switched on again, it sets it up anew and sounds, time after time.
    void switchedOffLetsTheSynthesizerGo()
    {
        QVERIFY2(!findSoundfont().isEmpty(), "no soundfont: data/quirlo.sf2 is missing");
        auto output = std::make_shared<ManualOutput>();
        FluidMusicPlayer player(findSoundfont(), output);
        player.setReleaseDelay(std::chrono::milliseconds(0));
        QVERIFY(player.open(QDir(qEnvironmentVariable("QUIRLO_DATA_DIR")).filePath(QStringLiteral("quirlo-1-morning-dew.mid"))));
        for (int round = 0; round < 3; ++round) {
            player.play();
            QTRY_VERIFY_WITH_TIMEOUT(output->woken, 10000);   // set up and read
            QVERIFY(player.holdsSynth());
            float peak = 0;
            for (int i = 0; i < 400 && peak < 0.01f; ++i)
                peak = std::max(peak, output->block());
            QVERIFY2(peak >= 0.01f, qPrintable(QStringLiteral("round %1 silent").arg(round)));
            output->redone = false;
            if (round == 1)
                player.stop();
            else
                player.pause();
            QVERIFY(output->redone);
            QTRY_VERIFY_WITH_TIMEOUT(output->toRelease, 10000);
            QVERIFY(player.holdsSynth());   // only the output's thread lets go
            QCOMPARE(output->block(), 0.0f);
            QVERIFY(!player.holdsSynth());
            QVERIFY(!output->mixer.busy());
        }
    }

    // Switched off, the music already queued is rendered again without it:
    // silent at once, while the effect over it still sounds.
    void switchOffSilencesTheQueuedMusic()
    {
        struct Tone final : audio::MusicSource {
            bool on = true;
            bool render(float *stereo, int frames) override
            {
                for (int i = 0; on && i < frames; ++i)
                    stereo[2 * i] = stereo[2 * i + 1] = 0.3f;
                return on;
            }
        } tone;
        ManualOutput out;
        out.mixer.setMusic(&tone);
        out.mixer.wakeMusic();
        EffectPlayer effects(std::shared_ptr<audio::Output>(&out, [](audio::Output *) {}));
        effects.load(soundEffects());
        effects.play(1);   // the short click: over within 50 ms
        out.block(8820);
        tone.on = false;
        std::vector<float> redo(8820 * 2);
        QCOMPARE(out.mixer.redoMusic(redo.data(), 8820), 8820);
        float click = 0;
        for (int i = 0; i < 2205; ++i)
            click = std::max(click, std::abs(redo[std::size_t(2 * i)]));
        QVERIFY2(click > 0.1f, qPrintable(QString::number(click)));
        QVERIFY(std::all_of(redo.begin() + 2 * 4410, redo.end(), [](float v) { return v == 0.0f; }));
        QVERIFY(!out.mixer.busy());
        // An effect now lays itself over silence, not over the old music.
        effects.play(1);
        QCOMPARE(out.mixer.redoWithEffect(redo.data(), 8820), 8820);
        QVERIFY(std::all_of(redo.begin() + 2 * 4410, redo.end(), [](float v) { return v == 0.0f; }));
    }

    // Only the instruments a piece plays are loaded, yet a channel that plays
    // without choosing one still gets the default: piano, or the drum kit.
    void defaultInstrumentsStillSound_data()
    {
        QTest::addColumn<int>("channel");
        QTest::newRow("piano, channel 1") << 0;
        QTest::newRow("drums, channel 10") << 9;
    }
    void defaultInstrumentsStillSound()
    {
        QFETCH(int, channel);
        QVERIFY2(!findSoundfont().isEmpty(), "no soundfont: data/quirlo.sf2 is missing");
        QByteArray midi = shortPiece();
        midi.remove(22, 3);   // no program change
        midi[21] = char(midi[21] - 3);
        midi[23] = char(0x90 | channel);   // note on
        midi[28] = char(0x80 | channel);   // note off
        QVERIFY(isPlayableMidi(midi));
        const QVector<qint16> pcm = FluidMusicPlayer::render(midi, findSoundfont(), 0.3);
        int peak = 0;
        for (qint16 v : pcm)
            peak = std::max(peak, std::abs(int(v)));
        QVERIFY2(peak > 1000, qPrintable(QString::number(peak)));
    }

    // Only a regular file of sane size is a piece, and reading one never
    // waits: a FIFO named like a piece is passed over at once.
    void onlyRegularFilesArePieces()
    {
        QTemporaryDir dir;
        const QString fifo = dir.filePath(QStringLiteral("0-fifo.mid"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const QString huge = writeFile(dir, QStringLiteral("huge.mid"), shortPiece() + QByteArray(kMaxPieceBytes, '\0'));
        const QString good = writeFile(dir, QStringLiteral("good.mid"), shortPiece());
        QElapsedTimer t;
        t.start();
        QVERIFY(readPiece(fifo).isEmpty());
        QVERIFY(readPiece(huge).isEmpty());
        QVERIFY(readPiece(dir.path()).isEmpty());
        QCOMPARE(readPiece(good), shortPiece());
        auto output = std::make_shared<ManualOutput>();
        FluidMusicPlayer player(findSoundfont(), output);
        player.open(fifo);
        player.play();
        QTRY_VERIFY_WITH_TIMEOUT(!player.isPlaying(), 5000);
        QVERIFY(t.elapsed() < 5000);
    }

    // An effect over music of any level stays below the ceiling, never
    // clipped; music alone well under it passes untouched once the effect is over.
    void effectsOverMusicStayBelowTheCeiling_data()
    {
        QTest::addColumn<float>("level");
        QTest::newRow("quiet music") << 0.1f;
        QTest::newRow("loud music") << 0.5f;
        QTest::newRow("music at full scale") << 1.0f;
    }
    void effectsOverMusicStayBelowTheCeiling()
    {
        QFETCH(float, level);
        struct Tone final : audio::MusicSource {
            float level;
            long n = 0;
            bool render(float *stereo, int frames) override
            {
                for (int i = 0; i < frames; ++i, ++n)
                    stereo[2 * i] = stereo[2 * i + 1] = level * float(std::sin(2 * M_PI * 220 * double(n) / audio::kRate));
                return true;
            }
        } tone;
        tone.level = level;
        ManualOutput out;
        out.mixer.setMusic(&tone);
        out.mixer.wakeMusic();
        EffectPlayer effects(std::shared_ptr<audio::Output>(&out, [](audio::Output *) {}));
        effects.load(soundEffects());
        effects.play(5);   // the fanfare, the longest and loudest
        float peak = 0;
        while (out.mixer.hasEffect())
            peak = std::max(peak, out.block());
        QVERIFY2(peak <= audio::kCeiling + 1e-5f && peak > 0.8f, qPrintable(QString::number(peak)));
        if (level < 0.8f) {
            for (int i = 0; i < 30; ++i)
                out.block();
            QVERIFY(std::abs(out.block() - level) < 0.002f);
        }
    }

    // The current effect over the music; a new effect cuts off the old one,
    // and the output rests once all is quiet.
    void mixerCutsOffTheOldEffect()
    {
        ManualOutput out;
        EffectPlayer effects(std::shared_ptr<audio::Output>(&out, [](audio::Output *) {}));
        effects.load(soundEffects());
        effects.play(5);   // the long fanfare
        QVERIFY(out.block(4410) > 0.1f);
        effects.play(1);   // the short click: over within 50 ms
        QVERIFY(out.block(441) > 0.1f);
        out.block(2205);
        QVERIFY(!out.mixer.busy());
        QCOMPARE(out.block(4410), 0.0f);
        QVERIFY(out.mixer.silentFrames() >= 4410);
        effects.play(0);
        effects.play(6);
        QVERIFY(!out.mixer.busy());
        for (int i = 0; i < 20; ++i) {   // the same click, over and over
            effects.play(1);
            QVERIFY2(out.block(441) > 0.1f, qPrintable(QString::number(i)));
        }
    }
};

QTEST_GUILESS_MAIN(TstSound)
#include "tst_sound.moc"
