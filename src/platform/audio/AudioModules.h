#pragma once
// The sound back ends (effects and music, both through one output stream,
// libquirlo-sound.so) are modules, "quirlo-effects.so" and "quirlo-music.so",
// beside the program (the build tree) or in the installed lib/quirlo folder.
// They are loaded on a thread of their own once the window is up, so neither
// start-up nor a game without music maps their libraries. A module that is
// missing or cannot be loaded leaves that sound silent, nothing else.
#include "platform/audio/Effects.h"
#include "platform/audio/MusicPlayer.h"

#include <QObject>
#include <QStringList>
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

private:
    using Factory = void *(*)();
    void load(AudioModule m, std::function<void(Factory)> done);

    QStringList dirs_;
    bool requested_[2] = {false, false};
    std::vector<std::thread> threads_;
};

// Stands in for the music player until its module has arrived: remembers the
// piece and whether it should sound, and hands both on when attached.
class DeferredMusicPlayer final : public MusicPlayer {
public:
    void attach(std::unique_ptr<MusicPlayer> player);

    bool open(const QString &file) override;
    void play() override;
    void pause() override;
    void stop() override;
    void close() override;
    bool isPlaying() const override;

private:
    std::unique_ptr<MusicPlayer> player_;
    QString file_;
    bool wanted_ = false;
};

} // namespace quirlo
