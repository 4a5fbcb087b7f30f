#pragma once
// Writes every deal that ends to the record of play: a solve, or a deal
// given up while its clock ran (a new shuffle, a level or colour change, a
// typed number). A switch to another game ends no deal, nor does a quit.
// The store opens at the first record, never at start. When it cannot be
// written, play goes on and the player hears of it once a run.
#include "record/RecordStore.h"
#include "shell/play/PlayCycle.h"

#include <functional>

namespace quirlo {

class PlayRecord final : public PlayWatcher {
public:
    PlayRecord(PlayCycle &cycle, RecordStore &store);
    ~PlayRecord() override;

    // The message for a record that could not be written; at most once a run.
    std::function<void(const QString &message)> onTrouble;
    // The time a deal ends, UTC ms (tests fix it).
    std::function<std::int64_t()> now;

    // What the record keeps of the deal of `game` as it stands.
    static DealRecord recordOf(const PlayCycle &cycle, int game, bool solved, std::int64_t finishedMs);

    // For the statistics window: the store opened, with a message when a
    // damaged file was moved aside or it cannot be used; empty when all is well.
    QString openForReading();

    void changed(int, Change) override {}
    void dealEnding(int game) override;
    void solved(int game) override;

private:
    void write(const DealRecord &record);

    PlayCycle &cycle_;
    RecordStore &store_;
    bool told_ = false;
};

// The player's words for a store that cannot be written or read, and for a
// damaged one moved aside.
QString recordTroubleText(const QString &reason);
QString recordMovedAsideText(const QString &aside);

} // namespace quirlo
