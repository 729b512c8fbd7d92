#pragma once
// The persistent key-value store: typed values (bool, int, float, double,
// string) by key in an SQLite file ("store.sqlite" in the writable folder).
//
// Writes are kept until flush(), which commits all of them in one transaction;
// reads see the unflushed writes. Reading a key with another type converts the
// way Value does ("7" read as int is 7, 7 read as string is "7"); a missing key
// reads as the default. A damaged store file is moved aside as
// "<file>.corrupt-<n>" with a warning and the store starts empty; so is one whose
// "entries" table is not a store's. A file that cannot be opened for writing
// (a full disk, no rights, a read-only folder) is left as it is, read when it
// can be read, reported once, and the store goes on in memory with what it held. Several
// processes may share one file (WAL journal, busy timeout). Nothing here throws.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace zv {

class Store {
public:
    static constexpr const char* kFileName = "store.sqlite";

    // The shared store. It opens "store.sqlite" in the writable folder on first use
    // unless open() or openInMemory() was called before.
    static Store* getInstance();
    // Closes (and so flushes) the shared store and forgets it.
    static void destroyInstance();

    Store();
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Opens the store file at path (closing any open one first; its folder is created).
    // False when no file could be used; the store then keeps working in memory.
    bool open(const std::string& path);
    // A store that lives only as long as this object: for unit tests.
    void openInMemory();
    // Flushes and closes. Reads after close() reopen the default file lazily.
    void close();
    bool isOpen() const;
    bool isInMemory() const;
    // The file in use; empty in memory.
    const std::string& getPath() const { return path_; }
    // Files moved aside because they could not be read, since this object was made.
    const std::vector<std::string>& getQuarantinedFiles() const { return quarantined_; }

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    int64_t getInteger64ForKey(const std::string& key, int64_t defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.f);
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");
    // The stored value with its type; Null when the key is missing.
    Value getValueForKey(const std::string& key);

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setInteger64ForKey(const std::string& key, int64_t value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);
    // Bool, Integer, Float, Double and String values are stored with their type;
    // Null deletes the key; vectors and maps are refused (false, with a warning).
    bool setValueForKey(const std::string& key, const Value& value);

    bool hasKey(const std::string& key);
    void deleteKey(const std::string& key);
    // Commits every write since the last flush. False when the file refused them
    // (they stay pending and the next flush tries again).
    bool flush();

    // Every key with its typed value, unflushed writes included.
    ValueMap allEntries();

    // The open SQLite connection (the file, or memory when the file cannot be
    // used), for a module that keeps a table of its own beside the entries. It
    // changes when the store reopens, so ask for it at each use; null only when
    // not even memory could be opened.
    sqlite3* database();

private:
    struct Pending {
        bool erased = false;
        Value value;
    };
    bool openFile(const std::string& path);
    bool prepareSchema();
    void quarantine(const std::string& path, const char* why);
    // Opens a file that cannot be opened for writing as a reader only.
    bool openReadOnly(const std::string& path);
    // True unless the file opened read-only, in which case the store moved to memory.
    bool usable();
    void moveToMemory(const char* why);
    // One transaction of every pending write; on failure `what` names the step.
    bool commitPending(std::string& what);
    void ensureOpen();
    void closeHandle();
    std::optional<Value> readStored(const std::string& key);
    void put(const std::string& key, Value value);

    // Prepared once per open file: the game reads and flushes all the time.
    sqlite3_stmt* prepared(int which);
    void finalizeStatements();

    sqlite3* db_ = nullptr;
    sqlite3_stmt* statements_[5] = {};
    bool inMemory_ = false;
    std::string path_;
    std::map<std::string, Pending> pending_;
    std::vector<std::string> quarantined_;
    std::string lastError_;
    int lastErrorCode_ = 0;
    bool flushFailing_ = false;
};

}  // namespace zv
