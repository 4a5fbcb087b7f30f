#pragma once
// The record of play in one SQLite file: every finished deal, one row each,
// for years. WAL and one transaction per record keep it whole through a kill
// at any moment and let two copies of the game append side by side. A file
// that is not a database, or a damaged one, is moved aside and a new one
// started. Nothing here shows a window; the caller words the messages.
#include "record/DealRecord.h"

#include <QString>
#include <functional>
#include <vector>

struct sqlite3;

namespace quirlo {

class RecordStore {
public:
    // The database at `path`; nothing is opened before the first use.
    explicit RecordStore(QString path);
    ~RecordStore();
    RecordStore(const RecordStore &) = delete;
    RecordStore &operator=(const RecordStore &) = delete;

    // $XDG_DATA_HOME/Zintar/Quirlo.db (~/.local/share when unset).
    static QString defaultPath();
    static constexpr int kSchema = 1;

    const QString &path() const { return path_; }
    // Opens (once), making the folder, the file and its table as needed.
    // False, with error(), when it cannot be used.
    bool open();
    bool isOpen() const { return db_ != nullptr; }
    // One row in its own transaction; false with error() when not written.
    bool append(const DealRecord &record);
    // Every row in the order written (oldest first); false with error() on a failed read.
    bool read(const std::function<void(const DealRecord &)> &each);
    std::vector<DealRecord> readAll();

    // The system's reason for the last failure, with the file's name.
    QString error() const { return error_; }
    // Where a damaged file was moved since the last call; empty if none.
    QString takeMovedAside();

private:
    enum class Opened { Ok, Damaged, Failed };
    Opened openFile();
    Opened prepareSchema();
    void close();
    bool moveAside();
    bool fail(const char *what);
    bool damaged(int rc) const;

    QString path_;
    sqlite3 *db_ = nullptr;
    QString error_;
    QString movedAside_;
};

} // namespace quirlo
