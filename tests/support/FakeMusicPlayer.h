#pragma once
// A music player that only records what it is told ("open NAME", "play",
// "pause", "stop", "close") and plays until told otherwise or `finish`.
#include "platform/audio/MusicPlayer.h"

#include <QFileInfo>
#include <QStringList>

namespace quirlo::test {

class FakeMusicPlayer final : public MusicPlayer {
public:
    QStringList calls;
    bool playing = false;
    bool openSucceeds = true;

    bool open(const QString &file) override
    {
        calls << QStringLiteral("open ") + QFileInfo(file).fileName();
        return openSucceeds;
    }
    void play() override
    {
        calls << QStringLiteral("play");
        playing = openSucceeds;
    }
    void pause() override { record("pause"); }
    void stop() override { record("stop"); }
    void close() override { record("close"); }
    bool isPlaying() const override { return playing; }

    void finish() { playing = false; }   // the piece came to its end

private:
    void record(const char *what)
    {
        calls << QString::fromLatin1(what);
        playing = false;
    }
};

} // namespace quirlo::test
