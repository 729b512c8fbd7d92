/*
 * Saves values through Store, reopens the file and checks what comes back after type changes,
 * damage, lost rights, full disks and competing processes. Two outcomes are kept apart. A damaged
 * or foreign file is moved to a `.corrupt-N` name and open succeeds with an empty store; a good
 * file that cannot be written stays in place, open returns false and the store works in memory.
 * Helper pairs write a known set of values and check it afterwards. Trouble comes from raw SQLite
 * calls, a faulty VFS made the default, tmpfs mounts and forked children, which report by exit
 * code.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "ServicesTestSupport.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Store.h"

using zv::Store;
using zv::Value;
using zvtest::TempDir;

namespace {

// Must stay in step with expectEveryType, which checks these eight keys and their count. The flush
// commits them, so the caller need not close the store first.
void writeEveryType(Store& s) {
    s.setBoolForKey("isMusicOn", true);
    s.setBoolForKey("isSoundOn", false);
    s.setIntegerForKey("Total_Score", -42);
    // 2 to the power of 40 does not fit in 32 bits, so a value cut to an int would come back as 0.
    s.setInteger64ForKey("big", int64_t{1} << 40);
    s.setFloatForKey("AdScaleRatio", 0.85f);
    // The sum is 0.30000000000000004 as a double, so storing it as shortened text would lose the
    // last digits.
    s.setDoubleForKey("precise", 0.1 + 0.2);
    s.setStringForKey("nextSpinTime", "1734567890123");
    s.setStringForKey("empty", "");
    s.flush();
}

void expectEveryType(Store& s) {
    zv::ValueMap all = s.allEntries();
    EXPECT_EQ(all.size(), 8u);
    EXPECT_EQ(all["isMusicOn"], Value(true));
    EXPECT_EQ(all["isSoundOn"], Value(false));
    EXPECT_EQ(all["Total_Score"], Value(-42));
    EXPECT_EQ(all["big"], Value(int64_t{1} << 40));
    EXPECT_EQ(all["AdScaleRatio"], Value(0.85f));
    // Equality alone could hide a float that came back as a double, so the type is checked by
    // itself.
    EXPECT_EQ(all["AdScaleRatio"].getType(), Value::Type::Float);
    EXPECT_EQ(all["precise"], Value(0.1 + 0.2));
    EXPECT_EQ(all["nextSpinTime"], Value("1734567890123"));
    EXPECT_EQ(all["empty"], Value(""));
    EXPECT_EQ(s.getFloatForKey("AdScaleRatio"), 0.85f);
}

TEST(Store, ValuesKeepTheirTypeAcrossCloseAndReopen) {
    TempDir dir;
    std::string path = dir.file("store.sqlite");
    {
        // The inner scope destroys this store, so the second one can get the values only from the
        // file.
        Store s;
        ASSERT_TRUE(s.open(path));
        writeEveryType(s);
    }
    Store s;
    ASSERT_TRUE(s.open(path));
    expectEveryType(s);
}

TEST(Store, CloseFlushesAndUnflushedWritesAreReadable) {
    TempDir dir;
    std::string path = dir.file("store.sqlite");
    Store s;
    ASSERT_TRUE(s.open(path));
    s.setIntegerForKey("Coin_Total", 5);
    EXPECT_EQ(s.getIntegerForKey("Coin_Total"), 5);  // the writer sees its own change

    // A second connection to the same file sees only what the first has committed, which makes it
    // the witness for when a write reaches the disk.
    Store other;
    ASSERT_TRUE(other.open(path));
    EXPECT_FALSE(other.hasKey("Coin_Total"));  // not committed yet
    s.close();
    // There was no flush call, so close itself must have committed. `other` stays open, and must
    // look again instead of remembering that the key was missing.
    EXPECT_EQ(other.getIntegerForKey("Coin_Total"), 5);
}

TEST(Store, DeleteAndMissingKeysReadAsDefaults) {
    Store s;
    s.openInMemory();
    EXPECT_FALSE(s.getBoolForKey("Choco_Ad_3"));
    EXPECT_EQ(s.getIntegerForKey("nothing"), 0);
    EXPECT_EQ(s.getIntegerForKey("nothing", 25), 25);
    EXPECT_EQ(s.getStringForKey("nothing"), "");
    EXPECT_EQ(s.getFloatForKey("nothing", 1.5f), 1.5f);
    s.setBoolForKey("Choco_Ad_3", true);
    s.flush();
    EXPECT_TRUE(s.hasKey("Choco_Ad_3"));
    s.deleteKey("Choco_Ad_3");
    // Checked before the flush: a pending delete has to hide the value that is already committed.
    EXPECT_FALSE(s.hasKey("Choco_Ad_3"));
    s.flush();
    EXPECT_TRUE(s.allEntries().empty());
    // After the delete the caller's default counts again, so the answer is true because nothing is
    // stored.
    EXPECT_TRUE(s.getBoolForKey("Choco_Ad_3", true));
}

TEST(Store, ReadingWithAnotherTypeConverts) {
    Store s;
    s.openInMemory();
    s.setStringForKey("s7", "7");
    s.setStringForKey("s2.5", "2.5");
    s.setStringForKey("word", "abc");
    s.setStringForKey("true", "true");
    s.setIntegerForKey("i7", 7);
    s.setIntegerForKey("i0", 0);
    s.setBoolForKey("b", true);
    s.setFloatForKey("f", 2.5f);
    s.flush();
    // One stored key and what the bool, int, float and string getters must make of it.
    struct Row {
        const char* key;
        bool b;
        int i;
        float f;
        const char* str;
    };
    // Conversions are lenient: the string "2.5" read as an int is cut to 2, "true" counts as 1,
    // and "abc" gives 0 and false instead of an error.
    const Row table[] = {
        {"s7", true, 7, 7.f, "7"},       {"s2.5", true, 2, 2.5f, "2.5"},  {"word", false, 0, 0.f, "abc"},
        {"true", true, 1, 1.f, "true"},  {"i7", true, 7, 7.f, "7"},       {"i0", false, 0, 0.f, "0"},
        {"b", true, 1, 1.f, "true"},     {"f", true, 2, 2.5f, "2.5"},
    };
    for (const Row& r : table) {
        SCOPED_TRACE(r.key);
        EXPECT_EQ(s.getBoolForKey(r.key), r.b);
        EXPECT_EQ(s.getIntegerForKey(r.key), r.i);
        EXPECT_EQ(s.getFloatForKey(r.key), r.f);
        EXPECT_EQ(s.getStringForKey(r.key), r.str);
    }
}

TEST(Store, KeysWithQuotesAndOddCharactersAreJustKeys) {
    TempDir dir;
    // The last key needs its length of 10 spelled out, since a string made from the literal alone
    // would end at the NUL as "nul". The third would drop the table if keys were pasted into the
    // SQL text.
    const std::string keys[] = {"it's",          "say \"hi\"",      "a'; DROP TABLE entries; --",
                                "Flower_%d_%d",  "ünïcødé ключ",    "tab\tand\nnewline",
                                "",              std::string("nul\0inside", 10)};
    {
        Store s;
        ASSERT_TRUE(s.open(dir.file("store.sqlite")));
        int n = 0;
        // Every key gets its own number, 1 to 8, so two keys stored as one would show as a wrong
        // value as well as a wrong count.
        for (const std::string& k : keys) s.setIntegerForKey(k, ++n);
        s.flush();
    }
    Store s;
    ASSERT_TRUE(s.open(dir.file("store.sqlite")));
    int n = 0;
    for (const std::string& k : keys) EXPECT_EQ(s.getIntegerForKey(k), ++n) << k;
    EXPECT_EQ(s.allEntries().size(), std::size(keys));
}

TEST(Store, RefusesContainersAndTreatsNullAsDelete) {
    Store s;
    s.openInMemory();
    zvtest::LogCapture log;
    // Containers are refused with false and a log line, while a null Value below is accepted and
    // removes the key.
    EXPECT_FALSE(s.setValueForKey("v", Value(zv::ValueVector{Value(1)})));
    EXPECT_TRUE(log.contains("cannot be stored"));
    EXPECT_TRUE(s.setValueForKey("x", Value(3)));
    EXPECT_TRUE(s.setValueForKey("x", Value()));
    EXPECT_FALSE(s.hasKey("x"));
}

// Damaged files: each is moved aside, a warning names it, and the store starts empty.
TEST(Store, DamagedFileIsMovedAsideAndTheStoreStartsFromDefaults) {
    // `make` turns the bytes of a good store file into the damaged ones. It is a plain function
    // pointer, which works because the lambdas capture nothing.
    struct Damage {
        const char* name;
        std::string (*make)(const std::string& good);
    };
    const Damage damages[] = {
        {"garbage", [](const std::string&) { return std::string(8192, '\x5a'); }},
        {"text", [](const std::string&) { return std::string("this is not a database at all\n"); }},
        {"truncated header", [](const std::string& good) { return good.substr(0, 50); }},
        {"truncated pages", [](const std::string& good) { return good.substr(0, good.size() / 2 + 100); }},
        {"scrambled pages",
         [](const std::string& good) {
             std::string bad = good;
             // The first 100 bytes are SQLite's file header and stay intact, so the file still
             // looks like a database and only its pages are wrong. Byte 100, for example, becomes
             // 700 mod 256 = 188.
             for (size_t i = 100; i < bad.size(); ++i) bad[i] = char(i * 7);
             return bad;
         }},
    };
    // A real store file of several pages to damage.
    TempDir source;
    std::string good;
    {
        Store s;
        ASSERT_TRUE(s.open(source.file("store.sqlite")));
        // The values alone take 400 * 40 = 16000 bytes, which spreads them over several pages.
        for (int i = 0; i < 400; ++i) s.setStringForKey("key" + std::to_string(i), std::string(40, 'x'));
        s.flush();
        sqlite3* db = nullptr;
        sqlite3_open(source.file("store.sqlite").c_str(), &db);
        // In write-ahead mode committed rows may still lie in the -wal file beside the database.
        // The checkpoint moves them into the main file, the only one copied into `good`.
        sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        s.close();
        good = zvtest::readFile(source.file("store.sqlite"));
    }
    // Guards the samples: a smaller file would leave too little behind the header to cut or
    // scramble.
    ASSERT_GT(good.size(), 8192u);

    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        TempDir dir;
        std::string path = dir.file("store.sqlite");
        std::string bad = d.make(good);
        zvtest::writeFile(path, bad);
        zvtest::LogCapture log;
        Store s;
        // Moving a damaged file aside counts as success: open returns true and the new store is on
        // disk, not in memory.
        EXPECT_TRUE(s.open(path));
        EXPECT_FALSE(s.isInMemory());
        // Nothing of the damaged file is trusted, and the store works.
        EXPECT_EQ(s.getIntegerForKey("key1", -1), -1);
        s.setIntegerForKey("after", 1);
        EXPECT_TRUE(s.flush());
        // An ASSERT, since the next line reads element 0 and must not do so on an empty list.
        ASSERT_EQ(s.getQuarantinedFiles().size(), 1u) << log.all();
        EXPECT_EQ(s.getQuarantinedFiles()[0], path + ".corrupt-1");
        EXPECT_EQ(zvtest::readFile(path + ".corrupt-1"), bad);
        EXPECT_TRUE(log.contains("corrupt-1")) << log.all();
        s.close();
        // A second bad file does not overwrite the first copy.
        zvtest::writeFile(path, "junk again");
        // `.corrupt-1` is taken by now, so the second bad file has to go to the next number and
        // both copies survive.
        Store again;
        EXPECT_TRUE(again.open(path));
        EXPECT_EQ(zvtest::readFile(path + ".corrupt-2"), "junk again");
        EXPECT_EQ(zvtest::readFile(path + ".corrupt-1"), bad);
    }
}

// A sound SQLite file whose "entries" table is someone else's refuses every write:
// it is moved aside like a damaged one, and the store works and keeps what it saves.
TEST(Store, AnEntriesTableOfAnotherShapeIsMovedAside) {
    // Four ways to be wrong: other columns, the right columns without a primary key on key, a key
    // without type and value, and a view in place of a table.
    const char* const schemas[] = {
        "CREATE TABLE entries(id INTEGER PRIMARY KEY, note TEXT); INSERT INTO entries(note) VALUES('x')",
        "CREATE TABLE entries(key TEXT, type INTEGER, value); INSERT INTO entries VALUES('isMusicOn', 1, 1)",
        "CREATE TABLE entries(key TEXT PRIMARY KEY, kind INTEGER)",
        "CREATE VIEW entries AS SELECT 'k' AS key, 1 AS type, 1 AS value",
    };
    for (const char* schema : schemas) {
        SCOPED_TRACE(schema);
        TempDir dir;
        std::string path = dir.file("store.sqlite");
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, schema, nullptr, nullptr, nullptr), SQLITE_OK);
        // Closed before the store opens the file, so no other connection holds it while it is
        // moved.
        sqlite3_close(db);
        zvtest::LogCapture log;
        {
            Store s;
            EXPECT_TRUE(s.open(path));
            EXPECT_FALSE(s.isInMemory());
            ASSERT_EQ(s.getQuarantinedFiles().size(), 1u) << log.all();
            // The moved file is the other program's, untouched but for the journal mode.
            sqlite3* moved = nullptr;
            ASSERT_EQ(sqlite3_open((path + ".corrupt-1").c_str(), &moved), SQLITE_OK);
            // The foreign table can still be queried, so the file was moved and not emptied or
            // rebuilt.
            EXPECT_EQ(sqlite3_exec(moved, "SELECT * FROM entries", nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(moved);
            EXPECT_TRUE(log.contains("not a store's")) << log.all();
            // Fifty commits to the new file; the last value is 49, which the reopened store must
            // read.
            for (int i = 0; i < 50; ++i) {
                s.setIntegerForKey("Level_Number", i);
                EXPECT_TRUE(s.flush());
            }
        }
        Store again;
        EXPECT_TRUE(again.open(path));
        EXPECT_EQ(again.getIntegerForKey("Level_Number"), 49);
        // The capture spans both stores, so this one line covers the move, fifty flushes and the
        // second open.
        EXPECT_EQ(log.lines().size(), 1u) << log.all();
    }
}

// A store file the game may read but not write: one message, the saved values
// still read, new ones kept in memory, and the file left as it was.
TEST(Store, AReadOnlyFileIsReportedOnceAndTheGameGoesOnInMemory) {
    TempDir dir;
    std::string path = dir.file("store.sqlite");
    {
        Store s;
        ASSERT_TRUE(s.open(path));
        s.setIntegerForKey("Level_Number", 5);
        s.setBoolForKey("isMusicOn", true);
    }
    // Read after the scope above has closed the store, so the bytes hold the saved values and can
    // be compared at the end.
    const std::string before = zvtest::readFile(path);
    // Root writes any file: the child gives that up to see the file as a player would.
    constexpr uid_t kNobody = 65534;
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    if (getuid() == 0) {
        // Only the folder changes owner. The child can create files in it, which leaves the mode
        // of the store file as the one obstacle.
        ASSERT_EQ(chown(dir.path().c_str(), kNobody, kNobody), 0);
    }
    // The rights are dropped in a child because a process that has given up root cannot take it
    // back for the tests that follow. Each check has its own exit code, which tells the parent
    // what failed.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The group goes first: after setuid the process would no longer be allowed to change it.
        if (getuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(10);
        int code = 0;
        {
            // The log and the store live in an inner scope because _exit runs no destructors.
            zvtest::LogCapture log;
            Store s;
            if (s.open(path)) {
                code = 11;
            } else if (!s.isInMemory()) {
                code = 12;
            } else if (s.getIntegerForKey("Level_Number") != 5 || !s.getBoolForKey("isMusicOn")) {
                code = 13;
            }
            // Two hundred saves into memory must each report success and add no message, which the
            // line count below checks.
            for (int i = 0; i < 200 && code == 0; ++i) {
                s.setIntegerForKey("Total_Score", i);
                if (!s.flush()) code = 14;
            }
            if (code == 0 && s.getIntegerForKey("Total_Score") != 199) code = 15;
            s.close();
            if (code == 0 && (log.lines().size() != 1 || !log.contains("read-only"))) {
                // A failed gtest check in the child would not reach the parent's result, so the
                // log is printed for whoever reads the output.
                fprintf(stderr, "%s", log.all().c_str());
                code = 16;
            }
        }
        _exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(zvtest::readFile(path), before);
    EXPECT_FALSE(std::filesystem::exists(path + ".corrupt-1"));
}

// --- a good store that cannot be opened for writing is kept ---------------------

// The settings a child chose, written before the trouble starts.
void writeSettings(const std::string& path) {
    // There is no flush: the store is saved by going out of scope at the end of the function.
    Store s;
    ASSERT_TRUE(s.open(path));
    s.setBoolForKey("isMusicOn", false);
    s.setIntegerForKey("Level_Number", 7);
    s.setStringForKey("unlocked", "cart_3");
}
void expectSettings(Store& s) {
    // The default is the opposite of the stored value, so a lost setting reads as true and fails.
    EXPECT_FALSE(s.getBoolForKey("isMusicOn", true));
    EXPECT_EQ(s.getIntegerForKey("Level_Number"), 7);
    EXPECT_EQ(s.getStringForKey("unlocked"), "cart_3");
}
// After the trouble: the same file, nothing moved aside, the settings there.
void expectKept(const std::string& path, const std::string& before) {
    // The bytes are compared before the store is opened again, since a store opened for writing
    // may change its file.
    EXPECT_EQ(zvtest::readFile(path), before);
    EXPECT_FALSE(std::filesystem::exists(path + ".corrupt-1"));
    Store s;
    EXPECT_TRUE(s.open(path));
    EXPECT_FALSE(s.isInMemory());
    expectSettings(s);
}

// A file system that refuses what a full disk, missing rights or failing
// hardware refuse: every SQLite file the game opens goes through it.
enum class Fault { None, Full, NoRights, ReadError };
// A global, because SQLite's callbacks are plain function pointers and cannot capture. They look
// at it on each call, so it takes effect on files already open too.
Fault gFault = Fault::None;
sqlite3_vfs* gRealVfs = nullptr;

// SQLite allocates this struct and hands it around as a sqlite3_file pointer, so `base` must stay
// the first member for the casts to work. `real` is allocated in faultyOpen and freed in xClose.
struct FaultyFile {
    sqlite3_file base;
    sqlite3_file* real;
};
// One table for all open files. It has to outlive them, as each file's pMethods points here.
sqlite3_io_methods gFaultyMethods;

sqlite3_file* realOf(sqlite3_file* f) { return reinterpret_cast<FaultyFile*>(f)->real; }

int faultyOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* f = reinterpret_cast<FaultyFile*>(file);
    // SQLite calls xClose after a failed open if pMethods is set. Null until the end means that
    // the early returns leave nothing to close.
    f->base.pMethods = nullptr;
    if (gFault == Fault::NoRights) return SQLITE_CANTOPEN;
    // The real VFS needs its own file object of its own size, which SQLite does not allocate here
    // because it knows only FaultyFile.
    f->real = static_cast<sqlite3_file*>(sqlite3_malloc(gRealVfs->szOsFile));
    std::memset(f->real, 0, size_t(gRealVfs->szOsFile));
    int rc = gRealVfs->xOpen(gRealVfs, name, f->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        // The same rule from the other side: if the real open failed but set its methods, it
        // expects a close before its memory goes.
        if (f->real->pMethods) f->real->pMethods->xClose(f->real);
        sqlite3_free(f->real);
        return rc;
    }
    // Copying the real table keeps its version number, which tells SQLite which of the later
    // methods exist. The wrappers then replace the entries.
    gFaultyMethods = *f->real->pMethods;
    gFaultyMethods.xClose = [](sqlite3_file* fl) {
        sqlite3_file* r = realOf(fl);
        // The result is kept first, because the real file object is freed before the function
        // returns.
        int c = r->pMethods->xClose(r);
        sqlite3_free(r);
        return c;
    };
    gFaultyMethods.xRead = [](sqlite3_file* fl, void* buf, int n, sqlite3_int64 at) {
        if (gFault == Fault::ReadError) return SQLITE_IOERR_READ;
        return realOf(fl)->pMethods->xRead(realOf(fl), buf, n, at);
    };
    gFaultyMethods.xWrite = [](sqlite3_file* fl, const void* buf, int n, sqlite3_int64 at) {
        // Only writing, truncating and growing shared memory fail on a full disk; reads go
        // through, so the saved settings can still be read.
        if (gFault == Fault::Full) return SQLITE_FULL;
        return realOf(fl)->pMethods->xWrite(realOf(fl), buf, n, at);
    };
    gFaultyMethods.xTruncate = [](sqlite3_file* fl, sqlite3_int64 size) {
        if (gFault == Fault::Full) return SQLITE_FULL;
        return realOf(fl)->pMethods->xTruncate(realOf(fl), size);
    };
// Forwards a call to the real file; it expects the parameter to be named fl. __VA_OPT__ drops the
// comma when there are no further arguments, as for xSectorSize.
#define ZV_PASS(name, ...) realOf(fl)->pMethods->name(realOf(fl) __VA_OPT__(, ) __VA_ARGS__)
    gFaultyMethods.xSync = [](sqlite3_file* fl, int how) { return ZV_PASS(xSync, how); };
    gFaultyMethods.xFileSize = [](sqlite3_file* fl, sqlite3_int64* size) { return ZV_PASS(xFileSize, size); };
    gFaultyMethods.xLock = [](sqlite3_file* fl, int lock) { return ZV_PASS(xLock, lock); };
    gFaultyMethods.xUnlock = [](sqlite3_file* fl, int lock) { return ZV_PASS(xUnlock, lock); };
    gFaultyMethods.xCheckReservedLock = [](sqlite3_file* fl, int* out) { return ZV_PASS(xCheckReservedLock, out); };
    gFaultyMethods.xFileControl = [](sqlite3_file* fl, int op, void* arg) { return ZV_PASS(xFileControl, op, arg); };
    gFaultyMethods.xSectorSize = [](sqlite3_file* fl) { return ZV_PASS(xSectorSize); };
    gFaultyMethods.xDeviceCharacteristics = [](sqlite3_file* fl) { return ZV_PASS(xDeviceCharacteristics); };
    // A nonzero `extend` asks for a missing region to be created, which needs space. With zero
    // only an existing region is mapped, and that call passes.
    gFaultyMethods.xShmMap = [](sqlite3_file* fl, int region, int size, int extend, void volatile** out) {
        // A full disk cannot give the shared-memory file its pages.
        if (gFault == Fault::Full && extend) return SQLITE_IOERR_SHMSIZE;
        return ZV_PASS(xShmMap, region, size, extend, out);
    };
    gFaultyMethods.xShmLock = [](sqlite3_file* fl, int at, int n, int how) { return ZV_PASS(xShmLock, at, n, how); };
    gFaultyMethods.xShmBarrier = [](sqlite3_file* fl) { ZV_PASS(xShmBarrier); };
    gFaultyMethods.xShmUnmap = [](sqlite3_file* fl, int del) { return ZV_PASS(xShmUnmap, del); };
    // Memory-mapped reads come through here and not through xRead, so a read error has to be
    // raised in both.
    gFaultyMethods.xFetch = [](sqlite3_file* fl, sqlite3_int64 at, int n, void** out) {
        if (gFault == Fault::ReadError) return SQLITE_IOERR_READ;
        return ZV_PASS(xFetch, at, n, out);
    };
    gFaultyMethods.xUnfetch = [](sqlite3_file* fl, sqlite3_int64 at, void* p) { return ZV_PASS(xUnfetch, at, p); };
#undef ZV_PASS
    // Set last, once the table is filled and the real file is open: from here on SQLite treats the
    // file as open and will close it.
    f->base.pMethods = &gFaultyMethods;
    return SQLITE_OK;
}

// Puts the faulty file system in front of the real one while it lives.
class FaultyDisk {
public:
    // Starts from a copy of the default VFS, so entries not replaced below keep working. The
    // replaced ones pass gRealVfs on, since the real functions expect their own VFS object.
    explicit FaultyDisk(Fault fault) {
        gRealVfs = sqlite3_vfs_find(nullptr);
        vfs_ = *gRealVfs;
        vfs_.zName = "zv-faulty";
        // SQLite allocates this many bytes per file, and faultyOpen casts that memory to
        // FaultyFile. The real VFS's size would describe a different struct.
        vfs_.szOsFile = int(sizeof(FaultyFile));
        vfs_.xOpen = faultyOpen;
        vfs_.xDelete = [](sqlite3_vfs*, const char* name, int sync) {
            if (gFault == Fault::NoRights) return SQLITE_IOERR_DELETE;
            return gRealVfs->xDelete(gRealVfs, name, sync);
        };
        // No fault applies here: under NoRights the file is still seen to exist and only opening
        // it fails.
        vfs_.xAccess = [](sqlite3_vfs*, const char* name, int flags, int* out) {
            return gRealVfs->xAccess(gRealVfs, name, flags, out);
        };
        vfs_.xFullPathname = [](sqlite3_vfs*, const char* name, int n, char* out) {
            return gRealVfs->xFullPathname(gRealVfs, name, n, out);
        };
        gFault = fault;
        // As the default it is used by sqlite3_open calls that name no VFS, so Store meets the
        // faults without knowing of them.
        sqlite3_vfs_register(&vfs_, /*makeDefault*/ 1);
    }
    // Files opened through this VFS must be closed by now. The order restores the real VFS as
    // default before vfs_ goes away.
    ~FaultyDisk() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(gRealVfs, 1);
        gFault = Fault::None;
    }

private:
    // SQLite keeps a pointer to this object while it is registered, so it must live until the
    // destructor has unregistered it.
    sqlite3_vfs vfs_;
};

// Lack of space, of rights or a failing read is no damage: the good file is
// not moved aside, it is read where it can be, the game goes on in memory with
// one message, and the settings are all there once the trouble is over.
TEST(Store, AStoreThatCannotBeOpenedForLackOfSpaceOrRightsIsKept) {
    struct Case {
        const char* name;
        Fault fault;
        // Whether the saved settings can still be read while the fault is on; otherwise the store
        // runs on defaults.
        bool readable;
    };
    const Case cases[] = {
        {"disk full", Fault::Full, true},
        {"no rights", Fault::NoRights, false},
        {"read errors", Fault::ReadError, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.file("store.sqlite");
        writeSettings(path);
        const std::string before = zvtest::readFile(path);
        {
            zvtest::LogCapture log;
            // Declared before the store, so it is destroyed after it and the store's files are
            // closed while the VFS is still registered.
            FaultyDisk disk(c.fault);
            Store s;
            EXPECT_FALSE(s.open(path));
            EXPECT_TRUE(s.isInMemory());
            EXPECT_TRUE(s.getQuarantinedFiles().empty());
            if (c.readable) expectSettings(s);
            s.setIntegerForKey("Level_Number", 8);  // kept for this run only
            // In memory a flush still reports success, so callers go on as usual.
            EXPECT_TRUE(s.flush());
            EXPECT_EQ(s.getIntegerForKey("Level_Number"), 8);
            s.close();
            EXPECT_EQ(log.lines().size(), 1u) << log.all();
            EXPECT_TRUE(log.contains("in memory")) << log.all();
        }
        // The faulty disk is gone here. Level_Number must be 7 again, since the 8 was set in
        // memory only.
        expectKept(path, before);
    }
}

// A real mount of its own for the tests that need one (root, and a kernel
// that lets the test mount); skipped with the reason otherwise.
class OwnMount {
public:
    explicit OwnMount(const std::string& dir, const char* options) : dir_(dir) {
        std::filesystem::create_directories(dir);
        if (getuid() != 0) {
            why_ = "mounting a small disk needs root";
        } else if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, options) != 0) {
            why_ = std::string("this machine does not let the test mount a tmpfs: ") + std::strerror(errno);
        } else {
            mounted_ = true;
        }
    }
    ~OwnMount() {
        // MNT_DETACH takes the mount out of the tree at once, even if a file in it is still open.
        if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    const std::string& why() const { return why_; }
    // Changes the mount in place, so its files stay. Returns false if the kernel refuses.
    bool remount(bool readOnly) {
        return ::mount(nullptr, dir_.c_str(), nullptr, MS_REMOUNT | (readOnly ? MS_RDONLY : 0), nullptr) == 0;
    }

private:
    std::string dir_;
    std::string why_;
    bool mounted_ = false;
};

TEST(Store, AFullDiskKeepsTheSettings) {
    TempDir root;
    const std::string disk = root.file("disk");
    OwnMount mount(disk, "size=512k");
    if (!mount.mounted()) GTEST_SKIP() << mount.why();
    const std::string path = disk + "/store.sqlite";
    writeSettings(path);
    const std::string before = zvtest::readFile(path);
    // Fill the disk to the last byte.
    {
        std::ofstream filler(disk + "/filler", std::ios::binary);
        const std::string block(4096, 'f');
        // The flush pushes each block out of the stream's buffer, so a full disk sets the error
        // state and ends the loop. With 512k there is room for at most 128 blocks of 4096 bytes.
        while (filler.write(block.data(), std::streamsize(block.size())) && filler.flush()) {
        }
    }
    {
        zvtest::LogCapture log;
        Store s;
        EXPECT_FALSE(s.open(path));
        EXPECT_TRUE(s.isInMemory());
        expectSettings(s);
        s.setIntegerForKey("Total_Score", 3);
        s.close();
        EXPECT_EQ(log.lines().size(), 1u) << log.all();
    }
    EXPECT_FALSE(std::filesystem::exists(path + ".corrupt-1"));
    // Space freed: the next start reads the child's settings and saves again.
    std::filesystem::remove(disk + "/filler");
    // expectKept needs the freed space: it opens the store for writing and fails if that falls
    // back to memory.
    expectKept(path, before);
}

TEST(Store, AReadOnlyMountIsReadAndKept) {
    TempDir root;
    const std::string disk = root.file("disk");
    OwnMount mount(disk, "size=512k");
    if (!mount.mounted()) GTEST_SKIP() << mount.why();
    const std::string path = disk + "/store.sqlite";
    writeSettings(path);
    const std::string before = zvtest::readFile(path);
    // Done only after the settings are written and read back, since nothing can be saved on the
    // mount from here on.
    if (!mount.remount(/*readOnly*/ true)) GTEST_SKIP() << "cannot remount the test's tmpfs read-only";
    {
        zvtest::LogCapture log;
        Store s;
        EXPECT_FALSE(s.open(path));
        EXPECT_TRUE(s.isInMemory());
        expectSettings(s);
        s.setIntegerForKey("Total_Score", 3);
        EXPECT_TRUE(s.flush());
        s.close();
        EXPECT_EQ(log.lines().size(), 1u) << log.all();
    }
    // Without the rights back, the store in expectKept would open in memory again and fail the
    // check.
    ASSERT_TRUE(mount.remount(/*readOnly*/ false));
    expectKept(path, before);
}

// A store the player cannot read at all (left root-owned by a run under sudo):
// kept as it is, defaults this run, the settings back once the rights are.
TEST(Store, AnUnreadableStoreIsKept) {
    if (getuid() != 0) GTEST_SKIP() << "making a file the player cannot read needs root (a file of another owner)";
    TempDir dir;
    const std::string path = dir.file("store.sqlite");
    writeSettings(path);
    const std::string before = zvtest::readFile(path);
    constexpr uid_t kNobody = 65534;
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    // The folder goes to the child's user but the file stays root's with mode 0600, so the child
    // may create files beside it but not read it.
    ASSERT_EQ(chown(dir.path().c_str(), kNobody, kNobody), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(10);
        int code = 0;
        {
            zvtest::LogCapture log;
            Store s;
            if (s.open(path)) code = 11;
            else if (!s.isInMemory()) code = 12;
            else if (!s.getQuarantinedFiles().empty()) code = 13;
            // Written whatever open returned, to show that the store is usable without its file.
            s.setIntegerForKey("Level_Number", 1);
            if (code == 0 && (!s.flush() || s.getIntegerForKey("Level_Number") != 1)) code = 14;
            s.close();
            if (code == 0 && log.lines().size() != 1) {
                fprintf(stderr, "%s", log.all().c_str());
                code = 15;
            }
        }
        _exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The parent is still root and can read the file, so the settings must be back without any
    // repair.
    expectKept(path, before);
}

TEST(Store, AFolderWhereTheFileBelongsIsMovedAside) {
    TempDir dir;
    std::string path = dir.file("store.sqlite");
    // The folder inside shows later that the whole tree was moved, not deleted or made anew.
    std::filesystem::create_directories(path + "/inside");
    zvtest::LogCapture log;
    Store s;
    EXPECT_TRUE(s.open(path));
    EXPECT_FALSE(s.isInMemory());
    EXPECT_TRUE(std::filesystem::is_directory(path + ".corrupt-1/inside"));
    s.setBoolForKey("isGameLaunchFirstTime", true);
    EXPECT_TRUE(s.flush());
}

TEST(Store, UnusableFolderFallsBackToMemory) {
    TempDir dir;
    zvtest::writeFile(dir.file("afile"), "x");
    zvtest::LogCapture log;
    Store s;
    // Nothing can be created below a regular file, nor is there a store file to move aside, so
    // memory is the only way on.
    EXPECT_FALSE(s.open(dir.file("afile/store.sqlite")));  // a file where the folder should be
    EXPECT_TRUE(s.isInMemory());
    s.setIntegerForKey("k", 3);
    EXPECT_TRUE(s.flush());
    EXPECT_EQ(s.getIntegerForKey("k"), 3);
    EXPECT_TRUE(log.contains("in memory"));
}

TEST(Store, SharedInstanceOpensInTheWritableFolder) {
    TempDir dir;
    zv::FileUtils::getInstance()->setWritablePath(dir.path());
    // Drops an instance an earlier test may have left, so that the next getInstance opens in the
    // folder just set.
    Store::destroyInstance();
    Store::getInstance()->setIntegerForKey("Level_Number", 4);
    Store::getInstance()->flush();
    EXPECT_EQ(Store::getInstance()->getPath(), dir.path() + "/store.sqlite");
    // The new instance has to read the value from disk, as the old one is gone with anything it
    // held in memory.
    Store::destroyInstance();
    EXPECT_EQ(Store::getInstance()->getIntegerForKey("Level_Number"), 4);
    // Both singletons are dropped before the TempDir goes away, so later tests do not inherit a
    // path to a removed folder.
    Store::destroyInstance();
    zv::FileUtils::destroyInstance();
}

// --- Across processes -------------------------------------------------------

// Runs in a child process started by the tests below (skipped otherwise).
TEST(StoreChild, WritesEveryType) {
    // The variable is both the switch and the argument: an ordinary run does not set it and skips
    // this test.
    const char* path = std::getenv("ZV_STORE_CHILD_PATH");
    if (!path) GTEST_SKIP() << "only run as a child process";
    Store s;
    ASSERT_TRUE(s.open(path));
    writeEveryType(s);
}

TEST(Store, ValuesSurviveAProcessRestart) {
    TempDir dir;
    std::string path = dir.file("store.sqlite");
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        setenv("ZV_STORE_CHILD_PATH", path.c_str(), 1);
        // Starts this same test binary afresh, so no memory is shared with the parent. The filter
        // must match the test's name above, or nothing is written and expectEveryType fails.
        execl("/proc/self/exe", "child", "--gtest_filter=StoreChild.WritesEveryType", nullptr);
        // Reached only if execl fails; the parent then sees 127 instead of 0.
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    Store s;
    ASSERT_TRUE(s.open(path));
    expectEveryType(s);
}

TEST(Store, TwoProcessesWritingAtOnceNeverCorruptIt) {
    TempDir dir;
    std::string path = dir.file("store.sqlite");
    constexpr int kKeys = 300;
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        // The store is opened after the fork, in the child, because an SQLite connection must not
        // be carried across one.
        writers[w] = fork();
        ASSERT_GE(writers[w], 0);
        if (writers[w] == 0) {
            bool ok = true;
            {
                Store s;
                ok = s.open(path);
                // A flush per round gives 300 commits from each process, so the two compete for
                // the write lock again and again. The first failed flush ends the loop and gives
                // exit code 1.
                for (int i = 0; i < kKeys && ok; ++i) {
                    s.setIntegerForKey("w" + std::to_string(w) + "_" + std::to_string(i), i);
                    s.setStringForKey("shared", "writer " + std::to_string(w));
                    ok = s.flush();
                }
            }
            _exit(ok ? 0 : 1);
        }
    }
    // Both children must have ended before the file is opened and counted.
    for (pid_t pid : writers) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    Store s;
    ASSERT_TRUE(s.open(path));
    EXPECT_TRUE(s.getQuarantinedFiles().empty());
    for (int w = 0; w < 2; ++w)
        for (int i = 0; i < kKeys; ++i)
            ASSERT_EQ(s.getIntegerForKey("w" + std::to_string(w) + "_" + std::to_string(i), -1), i);
    std::string shared = s.getStringForKey("shared");
    // Either process may commit last, but the value must be one whole string and not a mix.
    EXPECT_TRUE(shared == "writer 0" || shared == "writer 1") << shared;
    // 300 keys from each of the two writers plus the shared one make 601.
    EXPECT_EQ(s.allEntries().size(), 2u * kKeys + 1);
}

}  // namespace
