#include "engine/services/Store.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SqlStatement.h"

namespace zv {

namespace fs = std::filesystem;

namespace {

// Stored type codes; kept in the file, so never renumber them.
enum StoredType : int { kBool = 1, kInt = 2, kFloat = 3, kDouble = 4, kString = 5 };

constexpr int kBusyTimeoutMs = 5000;

// Holds the one shared instance. Being a function-local static, it is built at the first call, and
// a store still there at program exit is destroyed, and so flushed, then.
std::unique_ptr<Store>& sharedStore() {
    static std::unique_ptr<Store> store;
    return store;
}

using Statement = zv::SqlStatement;

bool isBusy(int rc) {
    // The low byte is the primary code and the higher bits only add detail: SQLITE_BUSY_SNAPSHOT
    // is 517, and 517 & 0xff is 5, SQLITE_BUSY.
    rc &= 0xff;
    return rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
}

// Runs a statement, waiting out another process's lock. Changing the journal
// mode and the first look at a file being created elsewhere can report "busy"
// without going through the busy handler, so the wait is done here.
int execPatiently(sqlite3* db, const char* sql) {
    int rc = SQLITE_OK;
    // Counts only its own 5 ms sleeps: a statement that stays busy is tried 1001 times, then the
    // busy code goes back to the caller. Time spent in SQLite's busy handler comes on top.
    for (int waited = 0;; waited += 5) {
        rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        if (!isBusy(rc) || waited >= kBusyTimeoutMs) return rc;
        sqlite3_sleep(5);
    }
}

bool isCorruption(int rc) {
    rc &= 0xff;
    return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

// Turns a row back into a Value by its stored type code, because SQLite alone could not tell a
// bool from an int or a float from a double. Codes outside the first four are read as text. The
// result owns its data, so the statement may be reset afterwards.
Value columnValue(sqlite3_stmt* stmt, int typeColumn, int valueColumn) {
    switch (sqlite3_column_int(stmt, typeColumn)) {
        case kBool: return Value(sqlite3_column_int64(stmt, valueColumn) != 0);
        case kInt: return Value(static_cast<int64_t>(sqlite3_column_int64(stmt, valueColumn)));
        case kFloat: return Value(static_cast<float>(sqlite3_column_double(stmt, valueColumn)));
        case kDouble: return Value(sqlite3_column_double(stmt, valueColumn));
        default: {
            const unsigned char* text = sqlite3_column_text(stmt, valueColumn);
            // The byte count is asked for after the text, since fetching the text may convert the
            // column and change its size. Using the count also keeps strings that contain zero
            // bytes whole.
            int n = sqlite3_column_bytes(stmt, valueColumn);
            return Value(std::string(text ? reinterpret_cast<const char*>(text) : "", static_cast<size_t>(n)));
        }
    }
}

// Binds a value and its type code at parameters 2 and 3.
void bindValue(sqlite3_stmt* stmt, const Value& v) {
    switch (v.getType()) {
        case Value::Type::Bool:
            sqlite3_bind_int(stmt, 2, kBool);
            sqlite3_bind_int64(stmt, 3, v.asBool() ? 1 : 0);
            break;
        case Value::Type::Integer:
            sqlite3_bind_int(stmt, 2, kInt);
            sqlite3_bind_int64(stmt, 3, v.asInt64());
            break;
        case Value::Type::Float:
            sqlite3_bind_int(stmt, 2, kFloat);
            sqlite3_bind_double(stmt, 3, v.asFloat());
            break;
        case Value::Type::Double:
            sqlite3_bind_int(stmt, 2, kDouble);
            sqlite3_bind_double(stmt, 3, v.asDouble());
            break;
        // Strings end up here; setValueForKey keeps null, vector and map values from getting this
        // far.
        default: {
            std::string s = v.asString();
            sqlite3_bind_int(stmt, 2, kString);
            // SQLITE_TRANSIENT makes SQLite copy the bytes, which it needs because s is gone
            // before the statement is stepped.
            sqlite3_bind_text(stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        }
    }
}

}  // namespace

Store* Store::getInstance() {
    auto& s = sharedStore();
    if (!s) s = std::make_unique<Store>();
    return s.get();
}

// Destroying the store closes it, which flushes pending changes. Pointers from getInstance are
// dead after this, and the next getInstance makes a new, closed store.
void Store::destroyInstance() { sharedStore().reset(); }

Store::Store() = default;

Store::~Store() { close(); }

bool Store::isOpen() const { return db_ != nullptr; }
// The flag alone is not enough: openInMemory sets it before opening, and it stays set if that
// fails.
bool Store::isInMemory() const { return db_ != nullptr && inMemory_; }

namespace {
// These values index both kPreparedSql and statements_, so the order here must match the order of
// the SQL strings.
enum Prepared { kSelect, kUpsert, kDelete, kBegin, kCommit };
const char* const kPreparedSql[] = {
    "SELECT type, value FROM entries WHERE key = ?1",
    "INSERT INTO entries(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
    "DELETE FROM entries WHERE key = ?1",
    // IMMEDIATE takes the write lock up front, so two processes wait for each
    // other (busy timeout) instead of failing halfway through.
    "BEGIN IMMEDIATE",
    "COMMIT",
};

// Resets a cached statement when it goes out of use, on every path.
class Use {
public:
    // Starts from a clean statement, whatever the last user left. A cached statement can serve one
    // Use at a time, as a second would reset the first one's row.
    explicit Use(sqlite3_stmt* stmt) : stmt_(stmt) {
        if (stmt_) {
            sqlite3_reset(stmt_);
            sqlite3_clear_bindings(stmt_);
        }
    }
    ~Use() {
        // Resetting a select also ends its read transaction, which would otherwise stay open
        // between calls.
        if (stmt_) sqlite3_reset(stmt_);
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    explicit operator bool() const { return stmt_ != nullptr; }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_;
};
}  // namespace

// Compiles a statement at its first use and keeps it until finalizeStatements. Gives null when the
// store is closed or the SQL does not compile; a failure is not remembered, so the next call tries
// again.
sqlite3_stmt* Store::prepared(int which) {
    if (!db_) return nullptr;
    if (!statements_[which] && sqlite3_prepare_v3(db_, kPreparedSql[which], -1, SQLITE_PREPARE_PERSISTENT,
                                                  &statements_[which], nullptr) != SQLITE_OK)
        statements_[which] = nullptr;
    return statements_[which];
}

void Store::finalizeStatements() {
    for (sqlite3_stmt*& stmt : statements_) {
        sqlite3_finalize(stmt);
        stmt = nullptr;
    }
}

// Finalises the cached statements before closing and leaves db_ null, which is what the rest of
// the class takes as closed. It does not flush: pending_ is the caller's business.
void Store::closeHandle() {
    finalizeStatements();
    // The v2 close accepts statements that are still alive and frees the connection once they are
    // finalised. openFile relies on this, as its check statement outlives the closeHandle call on
    // the failing paths.
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void Store::close() {
    if (!db_) return;
    flush();
    // Anything still pending after the flush could not be written. In memory nothing would outlive
    // the close anyway, so there is no message.
    if (!pending_.empty() && !inMemory_)
        ZV_LOG_ERROR("store: %zu unsaved change(s) lost on close of %s", pending_.size(), path_.c_str());
    pending_.clear();
    closeHandle();
    inMemory_ = false;
}

void Store::openInMemory() {
    // Must come first: it flushes to the store that is open now, before path_ and inMemory_
    // change.
    close();
    path_.clear();
    inMemory_ = true;
    if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK ||
        !prepareSchema()) {
        ZV_LOG_ERROR("store: cannot create an in-memory store");
        closeHandle();
    }
}

bool Store::prepareSchema() {
    // The value column has no declared type, so SQLite keeps an integer, real or text just as it
    // was bound.
    int rc = execPatiently(db_,
                           "CREATE TABLE IF NOT EXISTS entries ("
                           " key TEXT PRIMARY KEY NOT NULL,"
                           " type INTEGER NOT NULL,"
                           " value)");
    if (rc != SQLITE_OK) {
        lastError_ = sqlite3_errmsg(db_);
        lastErrorCode_ = rc;
        return false;
    }
    return true;
}

// Opens and checks the file in stages: connection, journal setup, table, statements, then content.
// On failure it leaves the handle closed and the reason in lastError_ and lastErrorCode_, which
// open uses to decide whether the file is to be moved aside.
bool Store::openFile(const std::string& path) {
    lastError_.clear();
    lastErrorCode_ = SQLITE_OK;
    int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) {
        lastErrorCode_ = rc;
        // The message belongs to the connection, so it is copied before closeHandle. Without a
        // connection only the code's general text is available.
        lastError_ = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        closeHandle();
        return false;
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // From here on result codes carry extra detail in their upper bits, hence the & 0xff wherever
    // they are compared.
    sqlite3_extended_result_codes(db_, 1);
    // WAL lets a reader and a writer of another process work at once; NORMAL
    // synchronisation is safe with WAL (a power cut may lose the last commit,
    // never the file) and keeps each flush cheap.
    const char* setup[] = {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL"};
    for (const char* sql : setup) {
        rc = execPatiently(db_, sql);
        if (rc != SQLITE_OK) {
            lastErrorCode_ = rc;
            lastError_ = sqlite3_errmsg(db_);
            closeHandle();
            return false;
        }
    }
    if (!prepareSchema()) {
        closeHandle();
        return false;
    }
    // A sound SQLite file may still hold an "entries" table of another shape, which
    // would refuse every read and write: such a file is not ours.
    for (int which : {kSelect, kUpsert, kDelete}) {
        // Compiling is enough to find a missing column, or a key without the uniqueness that ON
        // CONFLICT needs. The code is set to SQLITE_CORRUPT so that open moves the file aside.
        // Statements that compile stay cached for later use.
        if (!prepared(which)) {
            lastErrorCode_ = SQLITE_CORRUPT;
            lastError_ = std::string("its entries table is not a store's: ") + sqlite3_errmsg(db_);
            closeHandle();
            return false;
        }
    }
    // A file can open and still be damaged further in; look before trusting it.
    Statement check(db_, "PRAGMA quick_check");
    if (!check) {
        lastErrorCode_ = sqlite3_errcode(db_);
        lastError_ = sqlite3_errmsg(db_);
        closeHandle();
        return false;
    }
    // If the wait runs out, rc is still a busy code and the open fails below. Busy is not
    // corruption, so open leaves a file locked by another process where it is.
    for (int waited = 0; isBusy(rc = sqlite3_step(check.get())) && waited < kBusyTimeoutMs; waited += 5) {
        sqlite3_reset(check.get());
        sqlite3_sleep(5);
    }
    if (rc != SQLITE_ROW) {
        lastErrorCode_ = rc;
        lastError_ = sqlite3_errmsg(db_);
        closeHandle();
        return false;
    }
    const unsigned char* verdict = sqlite3_column_text(check.get(), 0);
    // A sound database gives the single row "ok"; otherwise the first row describes a problem and
    // becomes the error text.
    if (!verdict || std::strcmp(reinterpret_cast<const char*>(verdict), "ok") != 0) {
        lastErrorCode_ = SQLITE_CORRUPT;
        lastError_ = verdict ? reinterpret_cast<const char*>(verdict) : "integrity check failed";
        closeHandle();
        return false;
    }
    return true;
}

// Renames the file to the first free name, path.corrupt-1, then -2 and so on, so earlier copies
// are kept. If the rename fails, the file stays in place and is not listed in quarantined_.
void Store::quarantine(const std::string& path, const char* why) {
    std::error_code ec;
    std::string target;
    for (int n = 1; n < 10000; ++n) {
        target = path + ".corrupt-" + std::to_string(n);
        if (!fs::exists(target, ec)) break;
    }
    fs::rename(path, target, ec);
    if (ec) {
        ZV_LOG_ERROR("store: %s is unreadable (%s) and could not be moved aside: %s", path.c_str(), why,
                     ec.message().c_str());
        return;
    }
    // The journal files belong to the bad file; keep the log beside its copy.
    fs::rename(path + "-wal", target + "-wal", ec);
    // The shared-memory file is only an index into the log, which SQLite rebuilds, so it is not
    // kept.
    fs::remove(path + "-shm", ec);
    quarantined_.push_back(target);
    ZV_LOG_WARN("store: %s is unreadable (%s); moved it to %s and starting from defaults", path.c_str(), why,
                target.c_str());
}

bool Store::open(const std::string& path) {
    close();
    path_ = path;
    inMemory_ = false;
    std::error_code ec;
    fs::path folder = fs::path(path).parent_path();
    if (!folder.empty()) fs::create_directories(folder, ec);

    if (openFile(path)) return usable();
    const bool present = fs::exists(path, ec) || fs::is_symlink(path, ec);
    // Only a file that is really damaged is moved aside. One that cannot be
    // opened for lack of space or rights, or in a read-only folder, is the
    // player's good store: it stays as it is and is read if it can be read.
    // A folder where the file belongs is no store either.
    if (present && (isCorruption(lastErrorCode_) || fs::is_directory(path, ec))) {
        std::string why = lastError_;
        quarantine(path, why.c_str());
        if (openFile(path)) return usable();
    }
    const std::string why = lastError_;
    if (present && openReadOnly(path)) {
        moveToMemory(why.c_str());
        return false;
    }
    ZV_LOG_ERROR("store: cannot use %s (%s); it is left as it is and settings are kept in memory only this run",
                 path.c_str(), why.c_str());
    openInMemory();
    path_ = path;
    return false;
}

namespace {
// A file name as an SQLite URI path: the characters a URI gives a meaning escaped.
std::string uriPath(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string out = "file:";
    for (unsigned char c : path) {
        if (c == '%' || c == '?' || c == '#' || c <= ' ' || c >= 0x7f) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += char(c);
        }
    }
    return out;
}
}  // namespace

bool Store::openReadOnly(const std::string& path) {
    // First as a reader among others; a WAL file in a folder that cannot take
    // its lock files opens only as an unchanging one.
    const std::string uris[] = {uriPath(path) + "?mode=ro", uriPath(path) + "?immutable=1"};
    for (const std::string& uri : uris) {
        if (sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_FULLMUTEX,
                            nullptr) != SQLITE_OK) {
            closeHandle();
            continue;
        }
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        sqlite3_extended_result_codes(db_, 1);
        Statement probe(db_, "SELECT count(*) FROM entries");
        if (probe && sqlite3_step(probe.get()) == SQLITE_ROW) return true;
        closeHandle();
    }
    return false;
}

bool Store::usable() {
    // SQLite may open a write-protected file read-only without an error, so this is asked after
    // each successful open. Only 1 means read-only.
    if (sqlite3_db_readonly(db_, "main") != 1) return true;
    moveToMemory("the file is read-only");
    return false;
}

void Store::moveToMemory(const char* why) {
    // What the file holds and what was not written yet both carry over, so the
    // game goes on with the player's settings; only saving stops.
    ValueMap entries = allEntries();
    std::string path = path_;
    pending_.clear();
    // The order is essential. Entries and path were copied while the file was open; pending_ is
    // emptied because the copy includes it; and with the handle already closed, the close inside
    // openInMemory returns at once instead of flushing to the file again.
    closeHandle();
    openInMemory();
    path_ = path;
    ZV_LOG_ERROR("store: cannot save to %s (%s); settings are kept in memory only this run", path.c_str(), why);
    for (auto& [key, value] : entries) put(key, std::move(value));
    flush();
}

sqlite3* Store::database() {
    ensureOpen();
    return db_;
}

void Store::ensureOpen() {
    if (db_) return;
    open(FileUtils::getInstance()->getWritablePath() + kFileName);
}

// Reads the table only and knows nothing of pending_. A missing key gives nullopt silently; a
// failed read gives nullopt too, but with a warning, so callers see both as not set.
std::optional<Value> Store::readStored(const std::string& key) {
    ensureOpen();
    Use stmt(prepared(kSelect));
    if (!stmt) {
        ZV_LOG_WARN("store: cannot read \"%s\": %s", key.c_str(), db_ ? sqlite3_errmsg(db_) : "closed");
        return std::nullopt;
    }
    sqlite3_bind_text(stmt.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(stmt.get());
    // The Value is built before stmt goes out of scope and resets the row it is read from.
    if (rc == SQLITE_ROW) return columnValue(stmt.get(), 0, 1);
    if (rc != SQLITE_DONE) ZV_LOG_WARN("store: cannot read \"%s\": %s", key.c_str(), sqlite3_errmsg(db_));
    return std::nullopt;
}

Value Store::getValueForKey(const std::string& key) {
    auto it = pending_.find(key);
    // A pending delete answers null at once; falling through to the table would bring the old
    // value back until the next flush.
    if (it != pending_.end()) return it->second.erased ? Value::Null : it->second.value;
    std::optional<Value> v = readStored(key);
    return v ? *v : Value::Null;
}

// This and the typed getters below return the default only when the key has no value. A value
// stored as another type goes through Value's own conversion.
bool Store::getBoolForKey(const std::string& key, bool d) {
    Value v = getValueForKey(key);
    return v.isNull() ? d : v.asBool();
}
int Store::getIntegerForKey(const std::string& key, int d) {
    Value v = getValueForKey(key);
    return v.isNull() ? d : v.asInt();
}
int64_t Store::getInteger64ForKey(const std::string& key, int64_t d) {
    Value v = getValueForKey(key);
    return v.isNull() ? d : v.asInt64();
}
float Store::getFloatForKey(const std::string& key, float d) {
    Value v = getValueForKey(key);
    return v.isNull() ? d : v.asFloat();
}
double Store::getDoubleForKey(const std::string& key, double d) {
    Value v = getValueForKey(key);
    return v.isNull() ? d : v.asDouble();
}
std::string Store::getStringForKey(const std::string& key, const std::string& d) {
    Value v = getValueForKey(key);
    return v.isNull() ? d : v.asString();
}

void Store::put(const std::string& key, Value value) {
    ensureOpen();
    // A later change replaces an earlier one for the same key: setting 1, 2, then 3 before a flush
    // writes one row, with 3.
    pending_[key] = Pending{false, std::move(value)};
}

void Store::setBoolForKey(const std::string& key, bool v) { put(key, Value(v)); }
void Store::setIntegerForKey(const std::string& key, int v) { put(key, Value(v)); }
void Store::setInteger64ForKey(const std::string& key, int64_t v) { put(key, Value(v)); }
void Store::setFloatForKey(const std::string& key, float v) { put(key, Value(v)); }
void Store::setDoubleForKey(const std::string& key, double v) { put(key, Value(v)); }
void Store::setStringForKey(const std::string& key, const std::string& v) { put(key, Value(v)); }

bool Store::setValueForKey(const std::string& key, const Value& v) {
    switch (v.getType()) {
        // Null is never stored: setting it deletes the key, which is why hasKey can take null to
        // mean absent.
        case Value::Type::Null: deleteKey(key); return true;
        case Value::Type::Vector:
        case Value::Type::Map:
            ZV_LOG_WARN("store: \"%s\" not set: a %s cannot be stored", key.c_str(), Value::typeName(v.getType()));
            return false;
        default: put(key, v); return true;
    }
}

bool Store::hasKey(const std::string& key) { return !getValueForKey(key).isNull(); }

void Store::deleteKey(const std::string& key) {
    ensureOpen();
    // Recorded even if the table has no such key; deleting a missing row succeeds at flush time.
    pending_[key] = Pending{true, {}};
}

// Returns true when nothing is left to write. After an ordinary failure pending_ is kept whole, so
// the next flush tries everything again, including changes made since.
bool Store::flush() {
    if (pending_.empty()) return true;
    ensureOpen();
    if (!db_) return false;
    std::string what;
    if (commitPending(what)) {
        if (flushFailing_) ZV_LOG_INFO("store: flushing works again");
        flushFailing_ = false;
        return true;
    }
    if ((lastErrorCode_ & 0xff) == SQLITE_READONLY && !inMemory_) {
        // It will never take a write: say so once and carry on in memory.
        moveToMemory(lastError_.c_str());
        // Still false, although the changes now live on in memory, because they did not reach the
        // file.
        return false;
    }
    // The game flushes often; one warning per run of failures is enough.
    if (!flushFailing_)
        ZV_LOG_WARN("store: flush failed (%s): %s; %zu change(s) kept for the next flush", what.c_str(),
                    lastError_.c_str(), pending_.size());
    flushFailing_ = true;
    return false;
}

// Writes all pending changes or none of them. On failure, what names the step that failed, and
// pending_ is untouched.
bool Store::commitPending(std::string& what) {
    auto fail = [&](const char* step) {
        what = step;
        // Code and message are read before the rollback, which would overwrite them with its own
        // result.
        lastErrorCode_ = sqlite3_extended_errcode(db_);
        lastError_ = sqlite3_errmsg(db_);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    };
    auto step = [](sqlite3_stmt* stmt) {
        Use use(stmt);
        return use && sqlite3_step(stmt) == SQLITE_DONE;
    };
    if (!step(prepared(kBegin))) return fail("begin");
    {
        Use upsert(prepared(kUpsert));
        Use remove(prepared(kDelete));
        if (!upsert || !remove) return fail("prepare");
        for (const auto& [key, change] : pending_) {
            sqlite3_stmt* stmt = change.erased ? remove.get() : upsert.get();
            // The same statement serves many keys, and SQLite refuses new bindings on one that has
            // been stepped but not reset.
            sqlite3_reset(stmt);
            sqlite3_clear_bindings(stmt);
            sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            if (!change.erased) bindValue(stmt, change.value);
            if (sqlite3_step(stmt) != SQLITE_DONE) return fail("write");
        }
    }
    if (!step(prepared(kCommit))) return fail("commit");
    // Only after the commit: clearing earlier would lose the changes if the commit failed.
    pending_.clear();
    return true;
}

// Gives the table with pending changes laid over it, and leaves pending_ as it is. With a=1 and
// b=2 stored, b deleted and c=3 pending, the result is a=1 and c=3. If reading stops early, the
// rows read so far are still returned, with the pending changes applied.
ValueMap Store::allEntries() {
    ensureOpen();
    ValueMap out;
    Statement stmt(db_, "SELECT key, type, value FROM entries");
    if (stmt) {
        int rc;
        while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
            const unsigned char* k = sqlite3_column_text(stmt.get(), 0);
            int n = sqlite3_column_bytes(stmt.get(), 0);
            out[std::string(k ? reinterpret_cast<const char*>(k) : "", static_cast<size_t>(n))] =
                columnValue(stmt.get(), 1, 2);
        }
        if (rc != SQLITE_DONE) ZV_LOG_WARN("store: listing stopped early: %s", sqlite3_errmsg(db_));
    }
    for (const auto& [key, change] : pending_) {
        if (change.erased)
            out.erase(key);
        else
            out[key] = change.value;
    }
    return out;
}

}  // namespace zv
