#pragma once
// libsqlite3, opened at the record's first use: most starts never touch the
// record, and a linked library would cost every start its loading and
// relocation. The table holds the functions the record uses.
#include <sqlite3.h>

namespace quirlo {

struct SqliteLib {
    decltype(&sqlite3_open_v2) open_v2;
    decltype(&sqlite3_close_v2) close_v2;
    decltype(&sqlite3_busy_timeout) busy_timeout;
    decltype(&sqlite3_errmsg) errmsg;
    decltype(&sqlite3_exec) exec;
    decltype(&sqlite3_prepare_v2) prepare_v2;
    decltype(&sqlite3_finalize) finalize;
    decltype(&sqlite3_step) step;
    decltype(&sqlite3_bind_int) bind_int;
    decltype(&sqlite3_bind_int64) bind_int64;
    decltype(&sqlite3_bind_null) bind_null;
    decltype(&sqlite3_bind_text) bind_text;
    decltype(&sqlite3_column_int) column_int;
    decltype(&sqlite3_column_int64) column_int64;
    decltype(&sqlite3_column_type) column_type;
    decltype(&sqlite3_column_text) column_text;
    decltype(&sqlite3_column_bytes) column_bytes;
};

// Loaded once, from any thread; null (with why in *error) when the library
// or one of its functions is missing.
const SqliteLib *sqliteLib(const char **error = nullptr);

} // namespace quirlo
