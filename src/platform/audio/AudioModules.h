#pragma once
// The sound back ends (effects and music, both through one output stream,
// libquirlo-sound.so) are modules, "quirlo-effects.so" and "quirlo-music.so",
// beside the program (the build tree) or in the installed lib/quirlo folder.
// They are loaded on a thread of their own once the window is up, so neither
// start-up nor a game without music maps their libraries. A module that is
// missing or cannot be loaded leaves that sound silent, nothing else. Music
// switched off for a few seconds unloads its module again: the synthesizer's
// libraries are most of what music costs.
#include "platform/audio/Effects.h"
#include "platform/audio/MusicPlayer.h"

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace quirlo {

enum class AudioModule { Effects, Music };

// Where the modules are looked for: $QUIRLO_AUDIO_MODULES if set, else the
// program's folder, then the installed module folder.
QStringList audioModuleDirs();

class AudioModuleLoader : public QObject {
public:
    explicit AudioModuleLoader(QStringList dirs = audioModuleDirs(), QObject *parent = nullptr);
    ~AudioModuleLoader() override;   // waits for loads still running

    // Loads a module in the background (once; later requests are ignored) and
    // hands its freshly made object to the callback on this object's thread:
    // null when the module cannot be used.
    void requestEffects(std::function<void(std::unique_ptr<Effects>)> ready);
    void requestMusic(std::function<void(std::unique_ptr<MusicPlayer>)> ready);
    bool requested(AudioModule m) const { return requested_[int(m)]; }
    // Unmaps a module once nothing it made is left; the next request loads it
    // anew. Ignored while a load is still on its way.
    void unload(AudioModule m);

private:
    using Factory = void *(*)();
    void load(AudioModule m, std::function<void(Factory)> done);

    QStringList dirs_;
    bool requested_[2] = {false, false};
    bool arrived_[2] = {false, false};
    void *handles_[2] = {nullptr, nullptr};
    std::thread threads_[2];
};

// Stands in for the music player until its module has arrived: remembers the
// piece and whether it should sound, and hands both on when attached. With a
// loader it asks for the module when music is wanted, and lets the player and
// its module go once the music has been off for `kDropDelay`.
class DeferredMusicPlayer final : public MusicPlayer {
public:
    static constexpr std::chrono::milliseconds kDropDelay{3000};
    explicit DeferredMusicPlayer(std::chrono::milliseconds dropDelay = kDropDelay);
    ~DeferredMusicPlayer() override;

    void attach(std::unique_ptr<MusicPlayer> player);
    // From now on loads the music module when wanted (at once if it is).
    void setLoader(AudioModuleLoader *loader);
    bool holdsPlayer() const { return player_ != nullptr; }

    bool open(const QString &file) override;
    void play() override;
    void pause() override;
    void stop() override;
    void close() override;
    bool isPlaying() const override;

private:
    void request();
    void drop();

    std::unique_ptr<MusicPlayer> player_;
    QString file_;
    bool wanted_ = false;
    AudioModuleLoader *loader_ = nullptr;
    bool failed_ = false;   // the module could not be used: no more asking
    QTimer dropTimer_;
};

} // namespace quirlo
