#pragma once
// Keeps the games in progress beyond the run: every running game's deal,
// clock, turns and marks, and the game the player was in, in a state file
// of their own under $XDG_STATE_HOME. Watches the play cycle and writes
// after every change to a deal, on a worker thread (the latest state wins,
// each write whole and atomic), so the interface never waits for the disk;
// at quit it writes once more and waits.
#include "platform/settings/SettingsStore.h"
#include "resume/KeptFile.h"
#include "shell/play/PlayWatcher.h"

#include <QString>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class QObject;

namespace quirlo {

class PlayCycle;

class GameKeeper final : public PlayWatcher {
public:
    explicit GameKeeper(QString file);
    ~GameKeeper() override;
    GameKeeper(const GameKeeper &) = delete;
    GameKeeper &operator=(const GameKeeper &) = delete;

    // $XDG_STATE_HOME/Zintar/Quirlo.state, by the freedesktop rules: the
    // variable when it holds an absolute path, else ~/.local/state.
    static QString defaultFile();
    QString fileName() const { return file_; }

    // Reads the file; on any thread, before the rest (start-up reads it
    // beside the connection to the display).
    void read();
    // The game the player was in, when the file knows it.
    std::optional<int> lastGame() const { return read_.kept.current; }

    // After the play cycle's start: every kept game its puzzle takes comes
    // back with its clock standing. A game refused (damaged, another
    // version, a deal its rules cannot reach) keeps its fresh deal; the file
    // is then kept beside as "<file>.rejected" and one line goes to stderr.
    // Then watches the cycle. Call on the interface thread.
    void restore(PlayCycle &cycle);

    // At quit: stops watching and writes the games as they are now; false
    // when the file could not be written.
    bool flush();
    // Stops watching without writing (the play cycle is about to go).
    void detach();

    // The first failed write of the run, on the interface thread (once).
    std::function<void(const SaveError &)> onFailure;

    void changed(int game, Change change) override;

private:
    KeptGames snapshot() const;
    void schedule();
    void writerLoop();
    bool write(const QByteArray &bytes, SaveError *error) const;
    void failed(const SaveError &error);

    QString file_;
    QByteArray raw_;   // the file as read, kept beside when refused
    KeptRead read_;
    PlayCycle *cycle_ = nullptr;
    std::unique_ptr<QObject> context_;   // lives on the interface thread
    bool reported_ = false;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<QByteArray> pending_;
    std::optional<QByteArray> rejected_;
    bool stop_ = false;
    std::thread writer_;
};

} // namespace quirlo
