#pragma once
// Background music through FluidSynth: a General MIDI synthesizer with a
// soundfont, rendering on FluidSynth's own audio thread so animations and
// modal dialogs never stall it. The synthesizer and soundfont are set up on a
// thread of their own at the first play (the first clock tick), so the
// window comes up without waiting for them.
//
// Soundfont: $QUIRLO_SOUNDFONT, else the system's General MIDI soundfont
// (/usr/share/sounds/sf2/default-GM.sf2 and its usual neighbours).
// Audio: PulseAudio (PipeWire serves it too), else ALSA; $QUIRLO_AUDIO_DRIVER
// picks a FluidSynth driver by name instead.
#include "platform/MusicPlayer.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <mutex>
#include <thread>

struct _fluid_hashtable_t;
struct _fluid_synth_t;
struct _fluid_player_t;
struct _fluid_audio_driver_t;

namespace quirlo {

// A Standard MIDI File whose chunks and events all parse to their ends.
bool isPlayableMidi(const QByteArray &file);

// The system's General MIDI soundfont, or empty when there is none.
QString findSoundfont();

class FluidMusicPlayer final : public MusicPlayer {
public:
    explicit FluidMusicPlayer(QString soundfont = findSoundfont());
    ~FluidMusicPlayer() override;

    bool open(const QString &file) override;
    void play() override;
    void pause() override;
    void stop() override;
    void close() override;
    bool isPlaying() const override;

    // Renders the first seconds of a MIDI file into memory (stereo, 16 bits,
    // 44,100 frames/s) with no audio device: for checking pieces and the
    // synthesizer. Empty when the file or soundfont cannot be used.
    static QVector<qint16> render(const QByteArray &midi, const QString &soundfont, double seconds);

private:
    void startSetUpLocked();
    void setUp();            // on the set-up thread
    void startLocked();      // with mutex_ held
    void dropDriverLocked();
    void dropPlayerLocked();

    QString soundfont_;
    std::thread setUpThread_;
    mutable std::mutex mutex_;
    bool ready_ = false;        // set-up finished (successfully or not)
    bool usable_ = false;       // synthesizer with soundfont
    bool deviceFailed_ = false; // no audio output: not asked again
    bool wanted_ = false;       // play requested, not paused or stopped since
    QByteArray piece_;
    _fluid_hashtable_t *settings_ = nullptr;
    _fluid_synth_t *synth_ = nullptr;
    _fluid_player_t *player_ = nullptr;
    _fluid_audio_driver_t *driver_ = nullptr;
};

} // namespace quirlo
