/*
 * Keeps the record of play in one SQLite database, reached through the runtime-loaded function
 * table. open() loads the library and makes the folder; openFile() and prepareSchema() then open
 * the file, switch to WAL, and create or check the deals table. A file found damaged is renamed
 * aside by moveAside() and a fresh one is started, both at open and during append(). Failures set
 * error_ with the file's name and the reason.
 */
#include "record/RecordStore.h"
#include "record/SqliteLib.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <utility>

namespace quirlo {

namespace {

// Only shortest may be NULL, and read() turns NULL back into -1. The index orders rows by puzzle,
// level, colours and finished time.
constexpr const char *kCreate =
    "CREATE TABLE IF NOT EXISTS deals ("
    " id INTEGER PRIMARY KEY,"
    " finished INTEGER NOT NULL,"   // UTC, ms since 1970
    " puzzle INTEGER NOT NULL, level INTEGER NOT NULL, colours INTEGER NOT NULL,"
    " deal INTEGER NOT NULL, solved INTEGER NOT NULL, clock INTEGER NOT NULL,"
    " moves INTEGER NOT NULL, undos INTEGER NOT NULL, hints INTEGER NOT NULL,"
    " restarts INTEGER NOT NULL, shortest INTEGER,"   // NULL: not known
    " counted INTEGER NOT NULL, kind TEXT NOT NULL, resumed INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS deals_by_game ON deals(puzzle, level, colours, finished);";

// The order here fixes the column indexes 0 to 14 that read() uses.
constexpr const char *kColumns = "finished, puzzle, level, colours, deal, solved, clock, moves, undos, hints,"
                                 " restarts, shortest, counted, kind, resumed";

// Only reached with a database open, so the library is there.
const SqliteLib &lib()
{
    // Precondition: sqliteLib() has already loaded the library, which open() checks before any
    // handle exists.
    return *sqliteLib();
}

// A statement that finalizes itself.
struct Statement {
    sqlite3_stmt *s = nullptr;
    // rc receives the prepare result. On failure s may stay null, and the destructor still passes
    // it to finalize, which SQLite treats as a no-op.
    Statement(sqlite3 *db, const char *sql, int *rc) { *rc = lib().prepare_v2(db, sql, -1, &s, nullptr); }
    ~Statement() { lib().finalize(s); }
};

int exec(sqlite3 *db, const char *sql)
{
    return lib().exec(db, sql, nullptr, nullptr, nullptr);
}

} // namespace

const char *puzzleName(int puzzle)
{
    static const char *const names[] = {"DUREV", "ZEDUZI", "RODE", "RAZID"};
    // Any index outside 0 to 3 gives "?".
    return puzzle >= 0 && puzzle < 4 ? names[puzzle] : "?";
}

RecordStore::RecordStore(QString path) : path_(std::move(path)) {}

RecordStore::~RecordStore()
{
    close();
}

QString RecordStore::defaultPath()
{
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, as if it were unset.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/Zintar/Quirlo.db");
}

void RecordStore::close()
{
    // Also used after a failed open, where SQLite may have handed back a handle that still needs
    // closing.
    if (db_)
        lib().close_v2(db_);
    db_ = nullptr;
}

bool RecordStore::fail(const char *what)
{
    // Always returns false, so callers can write return fail(...). The SQLite message is added
    // only while a handle exists.
    error_ = QStringLiteral("%1: %2 (%3)")
                 .arg(QDir::toNativeSeparators(path_), QString::fromLatin1(what),
                      db_ ? QString::fromUtf8(lib().errmsg(db_)) : QString());
    return false;
}

bool RecordStore::damaged(int rc) const
{
    // Masks an extended result code down to its primary code, so every corrupt or not-a-database
    // variant counts as damaged.
    rc &= 0xff;
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

bool RecordStore::open()
{
    if (db_)
        return true;
    const char *why = nullptr;
    if (!sqliteLib(&why)) {
        error_ = QStringLiteral("%1: the SQLite library cannot be loaded (%2)")
                     .arg(QDir::toNativeSeparators(path_), QString::fromLocal8Bit(why));
        return false;
    }
    if (!QDir().mkpath(QFileInfo(path_).absolutePath())) {
        error_ = QStringLiteral("%1: the folder cannot be made").arg(QDir::toNativeSeparators(path_));
        return false;
    }
    // Only the Damaged result leads to a move aside. Failed, such as a newer schema or an open
    // call that fails, leaves the file in place.
    const Opened first = openFile();
    if (first == Opened::Ok)
        return true;
    close();
    // Not a database, or a damaged one: kept aside for the player, a new one begun.
    if (first == Opened::Failed || !moveAside())
        return false;
    // This is the second and last attempt; if the fresh file fails too, open() gives up with
    // error() from that attempt.
    if (openFile() == Opened::Ok)
        return true;
    close();
    return false;
}

RecordStore::Opened RecordStore::openFile()
{
    const QByteArray name = QFile::encodeName(path_);
    if (lib().open_v2(name.constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK)
        return (fail("cannot be opened"), Opened::Failed);
    // A second copy of the game writing at the same moment waits its turn.
    lib().busy_timeout(db_, 3000);
    return prepareSchema();
}

RecordStore::Opened RecordStore::prepareSchema()
{
    // Maps a result code to an outcome: damaged codes give Damaged with the word "damaged", and
    // any other code gives Failed with the given word.
    const auto failed = [this](int rc, const char *otherwise) {
        fail(damaged(rc) ? "damaged" : otherwise);
        return damaged(rc) ? Opened::Damaged : Opened::Failed;
    };
    int rc = 0;
    int version = 0;
    {
        Statement v(db_, "PRAGMA user_version", &rc);
        if (rc == SQLITE_OK)
            rc = lib().step(v.s);
        if (rc != SQLITE_ROW)
            return failed(rc, "cannot be read");
        version = lib().column_int(v.s, 0);
    }
    // This returns Failed rather than Damaged, so a file from a newer game is left where it is.
    if (version > kSchema)
        return (fail("written by a newer version of the game"), Opened::Failed);
    // WAL: readers never block the writer, and a kill leaves the last commit whole.
    rc = exec(db_, "PRAGMA journal_mode=WAL");
    // Only a damaged answer stops here; other journal-mode failures and the synchronous setting
    // are not checked.
    if (damaged(rc))
        return failed(rc, "");
    exec(db_, "PRAGMA synchronous=NORMAL");
    if (version == kSchema) {
        // A look at the table and its newest row: a file whose pages are gone
        // fails here rather than in the middle of play.
        Statement probe(db_, "SELECT count(*) FROM deals WHERE id = (SELECT max(id) FROM deals)", &rc);
        if (rc == SQLITE_OK)
            rc = lib().step(probe.s);
        if (rc == SQLITE_ROW)
            return Opened::Ok;
        // Marked as ours but without our table: as good as damaged.
        return failed(rc == SQLITE_ERROR ? SQLITE_CORRUPT : rc, "cannot be read");
    }
    // A version of 0 means a new or foreign file. The table, the index and the version number go
    // into one immediate transaction, so a kill leaves either all of them or none.
    rc = exec(db_, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK)
        rc = exec(db_, kCreate);
    if (rc == SQLITE_OK)
        rc = exec(db_, "PRAGMA user_version = 1");
    if (rc == SQLITE_OK)
        rc = exec(db_, "COMMIT");
    if (rc == SQLITE_OK)
        return Opened::Ok;
    const Opened result = failed(rc, rc == SQLITE_FULL ? "the disk is full" : "cannot be written");
    // The message is built before the rollback, so error() carries the failing step's SQLite text.
    exec(db_, "ROLLBACK");
    return result;
}

bool RecordStore::moveAside()
{
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = path_ + QStringLiteral(".damaged-") + stamp;
    // A second move within the same second gets a suffix of 2, then 3, and so on.
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = path_ + QStringLiteral(".damaged-%1-%2").arg(stamp).arg(n);
    if (!QFile::rename(path_, aside)) {
        error_ = QStringLiteral("%1: damaged, and it cannot be moved aside").arg(QDir::toNativeSeparators(path_));
        return false;
    }
    // Its journal belongs to it, not to the new file.
    for (const char *part : {"-wal", "-shm"})
        if (QFileInfo::exists(path_ + QLatin1String(part)))
            QFile::rename(path_ + QLatin1String(part), aside + QLatin1String(part));
    // Kept until takeMovedAside() reads it, so a move made during append() is still reported at
    // the next openForReading().
    movedAside_ = aside;
    return true;
}

QString RecordStore::takeMovedAside()
{
    return std::exchange(movedAside_, QString());
}

bool RecordStore::append(const DealRecord &r)
{
    if (!open())
        return false;
    // At most two passes: the second runs only after the first found the file damaged and a new
    // file was opened.
    for (int attempt = 0; attempt < 2; ++attempt) {
        int rc = exec(db_, "BEGIN IMMEDIATE");
        if (rc == SQLITE_OK) {
            Statement ins(db_,
                          "INSERT INTO deals (finished, puzzle, level, colours, deal, solved, clock, moves, undos,"
                          " hints, restarts, shortest, counted, kind, resumed)"
                          " VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                          &rc);
            if (rc == SQLITE_OK) {
                sqlite3_stmt *s = ins.s;
                lib().bind_int64(s, 1, r.finishedMs);
                lib().bind_int(s, 2, r.puzzle);
                lib().bind_int(s, 3, r.level);
                lib().bind_int(s, 4, r.colours);
                lib().bind_int64(s, 5, r.deal);
                lib().bind_int(s, 6, r.solved);
                lib().bind_int(s, 7, r.clock);
                lib().bind_int(s, 8, r.moves);
                lib().bind_int(s, 9, r.undos);
                lib().bind_int(s, 10, r.hints);
                lib().bind_int(s, 11, r.restarts);
                if (r.shortest >= 0)
                    lib().bind_int(s, 12, r.shortest);
                else
                    lib().bind_null(s, 12);
                lib().bind_int(s, 13, r.counted);
                const QByteArray kind = r.kind.toUtf8();
                // SQLITE_TRANSIENT makes SQLite copy the text, since kind is a local buffer.
                lib().bind_text(s, 14, kind.constData(), int(kind.size()), SQLITE_TRANSIENT);
                lib().bind_int(s, 15, r.resumed);
                rc = lib().step(s);
                if (rc == SQLITE_DONE)
                    rc = SQLITE_OK;
            }
            if (rc == SQLITE_OK)
                rc = exec(db_, "COMMIT");
            if (rc == SQLITE_OK)
                return true;
        }
        fail(damaged(rc) ? "damaged" : rc == SQLITE_FULL ? "the disk is full" : "cannot be written");
        // The rollback ends a transaction left open by a failed insert or commit; after a failed
        // BEGIN it has nothing to undo.
        exec(db_, "ROLLBACK");
        if (!damaged(rc) || attempt > 0)
            return false;
        // Damaged under play: kept aside, and this record starts the new file.
        close();
        if (!moveAside() || openFile() != Opened::Ok) {
            close();
            return false;
        }
    }
    return false;
}

bool RecordStore::read(const std::function<void(const DealRecord &)> &each)
{
    if (!open())
        return false;
    int rc = 0;
    // In the order they were written, which is the order the deals ended
    // even when the system clock was set back; no sort over the whole table.
    const QByteArray sql = QByteArray("SELECT ") + kColumns + " FROM deals ORDER BY id";
    Statement q(db_, sql.constData(), &rc);
    if (rc != SQLITE_OK)
        return fail("cannot be read");
    // One record is reused across rows, and kind is rebuilt only when its bytes differ from the
    // previous row's.
    DealRecord r;
    while ((rc = lib().step(q.s)) == SQLITE_ROW) {
        sqlite3_stmt *s = q.s;
        r.finishedMs = lib().column_int64(s, 0);
        r.puzzle = lib().column_int(s, 1);
        r.level = lib().column_int(s, 2);
        r.colours = lib().column_int(s, 3);
        r.deal = static_cast<std::uint32_t>(lib().column_int64(s, 4));
        r.solved = lib().column_int(s, 5) != 0;
        r.clock = lib().column_int(s, 6);
        r.moves = lib().column_int(s, 7);
        r.undos = lib().column_int(s, 8);
        r.hints = lib().column_int(s, 9);
        r.restarts = lib().column_int(s, 10);
        r.shortest = lib().column_type(s, 11) == SQLITE_NULL ? -1 : lib().column_int(s, 11);
        r.counted = lib().column_int(s, 12) != 0;
        const auto *kind = reinterpret_cast<const char *>(lib().column_text(s, 13));
        const int kindBytes = lib().column_bytes(s, 13);
        if (r.kind.size() != kindBytes || r.kind != QLatin1String(kind, kindBytes))
            r.kind = QString::fromUtf8(kind, kindBytes);
        r.resumed = lib().column_int(s, 14) != 0;
        each(r);
    }
    // Rows already delivered stay delivered, and the callback cannot tell a cut-short read from a
    // full one.
    if (rc != SQLITE_DONE)
        return fail(damaged(rc) ? "damaged" : "cannot be read");
    return true;
}

std::vector<DealRecord> RecordStore::readAll()
{
    std::vector<DealRecord> all;
    // The result of read() is dropped. On failure the vector holds the rows read before it, and
    // error() holds the reason.
    read([&all](const DealRecord &r) { all.push_back(r); });
    return all;
}

} // namespace quirlo
