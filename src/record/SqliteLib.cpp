/*
 * Loads libsqlite3 with dlopen on the first request and fills SqliteLib with its functions through
 * dlsym. load() runs once, through a function-local static. Its outcome, either the table or the
 * first reason it failed, is returned to every later caller.
 */
#include "record/SqliteLib.h"

#include <dlfcn.h>
#include <optional>
#include <string>
#include <type_traits>

namespace quirlo {

namespace {

struct Loaded {
    std::optional<SqliteLib> lib;
    std::string error;
};

Loaded load()
{
    // The runtime library's name is fixed for all of SQLite 3.
    void *handle = dlopen("libsqlite3.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char *why = dlerror();
        return {std::nullopt, why ? why : "libsqlite3.so.0 cannot be loaded"};
    }
    SqliteLib lib{};
    std::string missing;
    const auto get = [&](auto &fn, const char *name) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(handle, name));
        // Only the first missing name is kept; later lookups still run but do not overwrite it.
        if (!fn && missing.empty())
            missing = std::string("libsqlite3.so.0 has no ") + name;
    };
    get(lib.open_v2, "sqlite3_open_v2");
    get(lib.close_v2, "sqlite3_close_v2");
    get(lib.busy_timeout, "sqlite3_busy_timeout");
    get(lib.errmsg, "sqlite3_errmsg");
    get(lib.exec, "sqlite3_exec");
    get(lib.prepare_v2, "sqlite3_prepare_v2");
    get(lib.finalize, "sqlite3_finalize");
    get(lib.step, "sqlite3_step");
    get(lib.bind_int, "sqlite3_bind_int");
    get(lib.bind_int64, "sqlite3_bind_int64");
    get(lib.bind_null, "sqlite3_bind_null");
    get(lib.bind_text, "sqlite3_bind_text");
    get(lib.column_int, "sqlite3_column_int");
    get(lib.column_int64, "sqlite3_column_int64");
    get(lib.column_type, "sqlite3_column_type");
    get(lib.column_text, "sqlite3_column_text");
    get(lib.column_bytes, "sqlite3_column_bytes");
    if (!missing.empty()) {
        // When any function is missing, the handle is closed and no partial table is returned.
        dlclose(handle);
        return {std::nullopt, missing};
    }
    // Kept for the rest of the run: the record may be used again at any time.
    return {lib, {}};
}

} // namespace

const SqliteLib *sqliteLib(const char **error)
{
    // Static initialisation is thread-safe since C++11, so concurrent first calls load only once.
    // A failure is final for the run.
    static const Loaded loaded = load();
    if (error)
        *error = loaded.error.c_str();
    return loaded.lib ? &*loaded.lib : nullptr;
}

} // namespace quirlo
