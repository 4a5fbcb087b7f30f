#pragma once
// Background music through FluidSynth: a MIDI synthesizer with a
// soundfont, rendered by the game's output stream into its own buffer, with
// the MIDI player timed by the rendered samples. FluidSynth opens no audio
// output of its own.
//
// Files are read and the synthesizer is set up on a worker thread, the sound
// is made on the output's thread; the calls here only leave requests, so
// nothing the music does holds up the interface thread.
//
// A few seconds after the music stops, the synthesizer, its soundfont and
// buffers are let go on the output's thread and the heap handed back to the
// system; the next play sets them up again and goes on where it stood.
//
// Soundfont: $QUIRLO_SOUNDFONT, else the game's own quirlo.sf2 (made by
// tools/sfgen) beside the program or in ../share/quirlo/.
#include "platform/audio/Mixer.h"
#include "platform/audio/MusicPlayer.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

struct _fluid_hashtable_t;
struct _fluid_synth_t;
struct _fluid_player_t;

namespace quirlo {

// A Standard MIDI File whose chunks and events all parse to their ends.
bool isPlayableMidi(const QByteArray &file);

// The soundfont the music plays with, or empty when there is none.
QString findSoundfont();

// A piece as the player takes it: a regular file of at most `kMaxPieceBytes`,
// read whole without ever waiting on a pipe or device. Empty otherwise.
constexpr qint64 kMaxPieceBytes = 1 << 20;
QByteArray readPiece(const QString &file);

class FluidMusicPlayer final : public MusicPlayer, private audio::MusicSource {
public:
    explicit FluidMusicPlayer(QString soundfont = findSoundfont(), std::shared_ptr<audio::Output> output = nullptr);
    ~FluidMusicPlayer() override;
    FluidMusicPlayer(const FluidMusicPlayer &) = delete;
    FluidMusicPlayer &operator=(const FluidMusicPlayer &) = delete;

    // True unless it is known at once that nothing can sound (no soundfont);
    // a file that turns out damaged when read leaves the player silent.
    bool open(const QString &file) override;
    void play() override;
    void pause() override;
    void stop() override;
    void close() override;
    // Playing until the piece's last MIDI event has played (its last notes
    // may still be fading); then the next play starts it again.
    bool isPlaying() const override;

    // Renders the first seconds of a MIDI file into memory (stereo, 16 bits,
    // 44,100 frames/s) with no output: for checking pieces and the
    // synthesizer. Empty when the file or soundfont cannot be used.
    static QVector<qint16> render(const QByteArray &midi, const QString &soundfont, double seconds);

    // Whether the synthesizer is set up and held.
    bool holdsSynth() const;
    // How long after the music stops it lets the synthesizer go (tests).
    void setReleaseDelay(std::chrono::milliseconds delay);
    static constexpr std::chrono::milliseconds kReleaseDelay{3000};

private:
    bool render(float *stereo, int frames) override;   // on the output's thread
    void release() override;                            // on the output's thread
    bool switchOff();   // with mutex_ held; true when music was sounding
    void work();                                        // on the worker thread
    void setUp();
    void dropPlayer();

    QString soundfont_;
    std::shared_ptr<audio::Output> output_;

    mutable std::mutex mutex_;   // held only to hand values over, never to work
    std::condition_variable work_;
    std::thread worker_;
    bool quit_ = false;
    QString toRead_;             // a file for the worker to read
    long opened_ = 0;            // counts opens: a late read of an older file is dropped
    bool setUpWanted_ = false;
    bool ready_ = false;         // set-up finished (successfully or not)
    bool usable_ = false;        // synthesizer with soundfont
    std::shared_ptr<const QByteArray> piece_;   // read and checked
    bool damaged_ = false;       // the opened file cannot be played
    long pieceId_ = 0;           // a new piece_ each time
    bool wanted_ = false;        // play asked for, not paused or stopped since
    long starts_ = 0;            // each fresh start from the beginning
    bool ended_ = false;         // the last event has played
    _fluid_hashtable_t *settings_ = nullptr;
    _fluid_synth_t *synth_ = nullptr;
    bool releaseDue_ = false;    // stopped: let the synthesizer go at releaseAt_
    std::chrono::steady_clock::time_point releaseAt_;
    std::chrono::milliseconds releaseDelay_ = kReleaseDelay;

    // The output thread's own.
    _fluid_player_t *player_ = nullptr;
    long playerPiece_ = -1;
    long playerStart_ = -1;
    bool playerEnded_ = false;
    long resumePiece_ = -1;      // where a piece stood when the synthesizer went
    long resumeStart_ = -1;
    int resumeTick_ = -1;
    std::vector<float> scratch_;
};

} // namespace quirlo
