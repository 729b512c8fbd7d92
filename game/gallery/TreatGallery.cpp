/*
 * Keeps finished treats as a picture file, a thumbnail file and a row in the SQLite table, and
 * brings the three back into agreement. A treat enters through keepFinishedTreat(), which asks
 * takeFreshSave() whether the save is new and passes it to keep(); that writes both files, then
 * the row, then drops the oldest treats beyond the bound. reconcile() checks rows against files
 * first and files against rows second. The database handle is tested in ensureTable(), so that has
 * to run before the helpers that use the handle.
 */
#include "game/gallery/TreatGallery.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Image.h"
#include "engine/services/SafeFile.h"
#include "engine/services/SqlStatement.h"
#include "engine/services/Store.h"
#include "game/gallery/GalleryFiles.h"

namespace fs = std::filesystem;

namespace {

using Statement = zv::SqlStatement;

sqlite3* database() { return zv::Store::getInstance()->database(); }

// A NULL column gives an empty string, since std::string must not be built from a null pointer.
std::string text(sqlite3_stmt* s, int column) {
    const unsigned char* t = sqlite3_column_text(s, column);
    return t ? reinterpret_cast<const char*>(t) : "";
}

// Newest first, and callers depend on it: every row from index kMaxTreats on is one of the oldest.
// The rows are copied out, so a caller may delete from the table while it walks them.
std::vector<GalleryEntry> readRows(sqlite3* db) {
    std::vector<GalleryEntry> rows;
    Statement s(db, "SELECT id, recipe, date, picture, thumbnail FROM gallery ORDER BY id DESC");
    if (!s) return rows;
    while (sqlite3_step(s.get()) == SQLITE_ROW)
        rows.push_back({sqlite3_column_int64(s.get(), 0), sqlite3_column_int(s.get(), 1), text(s.get(), 2),
                        text(s.get(), 3), text(s.get(), 4)});
    return rows;
}

bool exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    ZV_LOG_WARN("gallery: %s: %s", sql, message ? message : "failed");
    // SQLite allocates the message, so it is released with SQLite's own function, which accepts
    // null.
    sqlite3_free(message);
    return false;
}

// False when the id is already in the table, because id is the primary key; reconcile() relies on
// that for loose files whose id a row still holds.
bool insertRow(sqlite3* db, const GalleryEntry& e) {
    Statement s(db, "INSERT INTO gallery (id, recipe, date, picture, thumbnail) VALUES (?, ?, ?, ?, ?)");
    if (!s) return false;
    sqlite3_bind_int64(s.get(), 1, e.id);
    sqlite3_bind_int(s.get(), 2, e.recipe);
    sqlite3_bind_text(s.get(), 3, e.date.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(s.get(), 4, e.picture.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(s.get(), 5, e.thumbnail.c_str(), -1, SQLITE_TRANSIENT);
    return sqlite3_step(s.get()) == SQLITE_DONE;
}

// True means that the statement ran; an id without a row also ends in SQLITE_DONE.
bool deleteRow(sqlite3* db, int64_t id) {
    Statement s(db, "DELETE FROM gallery WHERE id = ?");
    if (!s) return false;
    sqlite3_bind_int64(s.get(), 1, id);
    return sqlite3_step(s.get()) == SQLITE_DONE;
}

// The names come from table text, so each is checked before it is joined to the writable path and
// removed. A file that is already gone is no error.
void removeFiles(const GalleryEntry& e) {
    std::error_code ec;
    for (const std::string* name : {&e.picture, &e.thumbnail})
        if (gallery_files::isOurName(*name)) fs::remove(TreatGallery::fullPath(*name), ec);
}

// The month counts from 0 and the year from 1900: 100, 0 and 5 give "2000-01-05". The fixed widths
// matter, because the file name pattern expects exactly eight digits once the dashes are gone.
std::string dateText(const zv::LocalDate& d) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", (d.yearsSince1900 + 1900) % 10000, (d.month + 1) % 100,
                  d.day % 100);
    return buffer;
}

// A picture scaled down to fit the thumbnail side: each thumbnail pixel is the
// average of the pixels it covers, colours weighted by alpha so that
// transparent pixels add no dark fringe.
zv::Image thumbnailOf(const zv::Image& picture) {
    const zv::Image treat = trimToTreat(picture);
    const int cw = treat.getWidth(), ch = treat.getHeight();
    // The cap of 1.0 means that a small treat keeps its size and is never enlarged.
    const double factor = std::min(1.0, double(TreatGallery::kThumbnailSide) / std::max(cw, ch));
    const int tw = std::max(1, int(cw * factor + 0.5)), th = std::max(1, int(ch * factor + 0.5));
    std::vector<uint8_t> out(size_t(tw) * th * 4);
    for (int ty = 0; ty < th; ++ty) {
        const int y0 = ty * ch / th, y1 = std::max(y0 + 1, (ty + 1) * ch / th);
        for (int tx = 0; tx < tw; ++tx) {
            // Integer division makes neighbouring boxes meet without gap or overlap: 10 columns
            // into 4 give 0-2, 2-5, 5-7 and 7-10, the end excluded. The max() keeps a box at least
            // one pixel wide, so n is never 0.
            const int x0 = tx * cw / tw, x1 = std::max(x0 + 1, (tx + 1) * cw / tw);
            double r = 0, g = 0, b = 0, a = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    const uint8_t* p = treat.pixel(x, y);
                    r += p[0] * p[3], g += p[1] * p[3], b += p[2] * p[3], a += p[3];
                }
            const double n = double(y1 - y0) * (x1 - x0);
            uint8_t* q = &out[(size_t(ty) * tw + tx) * 4];
            // Colour is divided by the alpha sum, but alpha by the pixel count. An opaque red of
            // 200 beside a transparent pixel gives red 200 and alpha 128. With no alpha at all the
            // pixel stays zero, which avoids dividing by 0.
            if (a > 0) q[0] = uint8_t(r / a + 0.5), q[1] = uint8_t(g / a + 0.5), q[2] = uint8_t(b / a + 0.5);
            q[3] = uint8_t(a / n + 0.5);
        }
    }
    zv::Image thumb;
    thumb.initWithRawData(tw, th, std::move(out));
    return thumb;
}

}  // namespace

// Cuts the picture to the smallest box holding every pixel whose alpha is above kTrimAlpha. Both
// edges are inclusive, hence the + 1 in the sizes: left 3 and right 7 make a width of 5.
zv::Image trimToTreat(const zv::Image& picture) {
    const int w = picture.getWidth(), h = picture.getHeight();
    int left = w, right = -1, top = h, bottom = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (picture.pixel(x, y)[3] > kTrimAlpha) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    // No pixel passed the threshold, so the box was never set and the picture is returned whole.
    if (right < left) return picture;
    const int cw = right - left + 1, ch = bottom - top + 1;
    std::vector<uint8_t> out(size_t(cw) * ch * 4);
    for (int y = 0; y < ch; ++y)
        std::memcpy(&out[size_t(y) * cw * 4], picture.pixel(left, top + y), size_t(cw) * 4);
    zv::Image trimmed;
    trimmed.initWithRawData(cw, ch, std::move(out));
    return trimmed;
}

TreatGallery& TreatGallery::instance() {
    static TreatGallery gallery;
    return gallery;
}

std::string TreatGallery::fullPath(const std::string& relative) {
    return zv::FileUtils::getInstance()->getWritablePath() + relative;
}

// Run at the start of each operation; IF NOT EXISTS makes the repeats harmless. STRICT makes
// SQLite enforce the declared column types.
bool TreatGallery::ensureTable() {
    sqlite3* db = database();
    return db && exec(db,
                      "CREATE TABLE IF NOT EXISTS gallery ("
                      " id INTEGER PRIMARY KEY NOT NULL,"
                      " recipe INTEGER NOT NULL,"
                      " date TEXT NOT NULL,"
                      " picture TEXT NOT NULL,"
                      " thumbnail TEXT NOT NULL) STRICT");
}

// Looks at files as well as rows, so a new treat does not overwrite files that no row names: with
// rows up to 7 and a loose file of treat 9 the result is 10. With neither, ids start at 1.
int64_t TreatGallery::nextId() {
    int64_t top = 0;
    for (const GalleryEntry& e : readRows(database())) top = std::max(top, e.id);
    for (const gallery_files::Found& f : gallery_files::scan(fullPath(kFolder))) top = std::max(top, f.id);
    return top + 1;
}

// Returns the number of repairs: rows dropped, temporaries removed, loose ids handled (one per id,
// not per file) and rows beyond the bound. A treat taken back and then dropped for the bound
// counts twice.
int TreatGallery::reconcile() {
    // Any save made at time 0 or later now counts as fresh in takeFreshSave().
    lastSaveTaken_ = -1.0;
    lastSaveCount_ = 0;
    if (!ensureTable()) return 0;
    sqlite3* db = database();
    int mended = 0;
    const std::string folder = fullPath(kFolder);
    std::error_code ec;
    fs::create_directories(folder, ec);

    // Rows: a name that is not ours, or a file that is missing or cut short.
    std::set<std::string> named;
    for (const GalleryEntry& e : readRows(db)) {
        const char* why = nullptr;
        // The name test comes first, so a path is only built and opened for a name of ours.
        if (!gallery_files::isOurName(e.picture) || !gallery_files::isOurName(e.thumbnail)) why = "names no treat file";
        else if (!gallery_files::isWholePng(fullPath(e.picture))) why = "has no whole picture";
        else if (!gallery_files::isWholePng(fullPath(e.thumbnail))) why = "has no whole thumbnail";
        if (!why) {
            // Only the names of rows that passed all checks are collected; the file pass below
            // leaves these files alone.
            named.insert(e.picture);
            named.insert(e.thumbnail);
            continue;
        }
        ZV_LOG_WARN("gallery: treat %lld %s; it is removed", static_cast<long long>(e.id), why);
        deleteRow(db, e.id);
        // Takes the surviving half of the pair too, so it does not turn up as a loose file below.
        removeFiles(e);
        ++mended;
    }

    // Files: temporaries of writes whose run is over, and treats no row names.
    mended += zv::removeStaleTemporaries(folder);
    std::map<int64_t, std::pair<std::optional<gallery_files::Found>, std::optional<gallery_files::Found>>> loose;
    for (const gallery_files::Found& f : gallery_files::scan(folder)) {
        if (f.temporary) continue;  // removed above when its run is over
        if (named.count(f.relative)) continue;
        // Joins the two halves of a treat by id: first is the picture, second the thumbnail, and
        // either may be missing.
        auto& pair = loose[f.id];
        (f.thumbnail ? pair.second : pair.first) = f;
    }
    for (auto& [id, pair] : loose) {
        auto& [picture, thumb] = pair;
        ++mended;
        // Recipe and date are compared because the row is rebuilt from the names alone, and both
        // halves must tell the same. A pair that fails here, or whose row cannot be inserted,
        // falls through to removal.
        if (picture && thumb && picture->recipe == thumb->recipe && picture->date == thumb->date &&
            gallery_files::isWholePng(picture->path) && gallery_files::isWholePng(thumb->path)) {
            GalleryEntry e{id, picture->recipe, picture->date, picture->relative, thumb->relative};
            if (insertRow(db, e)) {
                ZV_LOG_WARN("gallery: treat %lld had no index row; it is taken back", static_cast<long long>(id));
                continue;
            }
        }
        ZV_LOG_WARN("gallery: loose file(s) of treat %lld removed", static_cast<long long>(id));
        if (picture) fs::remove(picture->path, ec);
        if (thumb) fs::remove(thumb->path, ec);
    }

    // The bound, for rows taken back beyond it.
    std::vector<GalleryEntry> rows = readRows(db);
    for (size_t i = kMaxTreats; i < rows.size(); ++i) {
        deleteRow(db, rows[i].id);
        removeFiles(rows[i]);
        ++mended;
    }
    return mended;
}

bool TreatGallery::keep(const std::string& picturePath, int recipe, const zv::LocalDate& date) {
    if (!ensureTable()) {
        ZV_LOG_WARN("gallery: no store to keep the treat in");
        return false;
    }
    const std::vector<uint8_t> bytes = zv::FileUtils::getInstance()->getDataFromFile(picturePath);
    zv::Image picture;
    if (bytes.empty() || !picture.initWithImageData(bytes.data(), bytes.size()) || picture.isEmpty()) {
        ZV_LOG_WARN("gallery: the treat picture %s cannot be read; not kept", picturePath.c_str());
        return false;
    }
    // Encoded before anything is written; an empty result is caught below, before the first write.
    const std::vector<uint8_t> thumb = thumbnailOf(picture).encodePng(true);

    GalleryEntry e;
    e.id = nextId();
    e.recipe = recipe;
    e.date = dateText(date);
    e.picture = gallery_files::name(e.id, recipe, e.date, false);
    e.thumbnail = gallery_files::name(e.id, recipe, e.date, true);
    std::error_code ec;
    fs::create_directories(fullPath(kFolder), ec);
    // Both files are written before the row, so a committed row does not name a file still to be
    // written. If the run ends in between, reconcile() finds the whole pair and takes it back.
    if (thumb.empty() || !gallery_files::writeWhole(fullPath(e.picture), bytes) ||
        !gallery_files::writeWhole(fullPath(e.thumbnail), thumb)) {
        ZV_LOG_WARN("gallery: treat %lld could not be written; not kept", static_cast<long long>(e.id));
        removeFiles(e);
        return false;
    }

    // The new row and the removal of the oldest rows in one transaction; their
    // files go after it (a kill between leaves files start-up takes care of).
    sqlite3* db = database();
    std::vector<GalleryEntry> dropped;
    bool ok = exec(db, "BEGIN IMMEDIATE") && insertRow(db, e);
    if (ok) {
        std::vector<GalleryEntry> rows = readRows(db);
        // The new row is already counted: with kMaxTreats rows before the insert, exactly one is
        // dropped.
        for (size_t i = kMaxTreats; ok && i < rows.size(); ++i) {
            ok = deleteRow(db, rows[i].id);
            dropped.push_back(rows[i]);
        }
    }
    ok = ok && exec(db, "COMMIT");
    if (!ok) {
        // The old rows stay and their files were not touched yet, as dropped is only acted on
        // after COMMIT. Only the new treat's files have to go.
        exec(db, "ROLLBACK");
        ZV_LOG_WARN("gallery: treat %lld could not be indexed; not kept", static_cast<long long>(e.id));
        removeFiles(e);
        return false;
    }
    for (const GalleryEntry& old : dropped) removeFiles(old);
    ZV_LOG_INFO("gallery: kept treat %lld of recipe %d", static_cast<long long>(e.id), recipe);
    return true;
}

std::vector<GalleryEntry> TreatGallery::entries() {
    if (!ensureTable()) return {};
    return readRows(database());
}

int TreatGallery::count() {
    if (!ensureTable()) return 0;
    Statement s(database(), "SELECT count(*) FROM gallery");
    return s && sqlite3_step(s.get()) == SQLITE_ROW ? sqlite3_column_int(s.get(), 0) : 0;
}

// The row goes first; if it cannot be deleted, the files stay, so the row keeps its picture. False
// also for an id that is not in the table.
bool TreatGallery::remove(int64_t id) {
    if (!ensureTable()) return false;
    for (const GalleryEntry& e : readRows(database())) {
        if (e.id != id) continue;
        if (!deleteRow(database(), id)) return false;
        removeFiles(e);
        return true;
    }
    return false;
}

void TreatGallery::dropDamaged(const GalleryEntry& entry, const char* what) {
    ZV_LOG_WARN("gallery: the %s of treat %lld cannot be read; it is skipped and removed", what,
                static_cast<long long>(entry.id));
    remove(entry.id);
}

// Tells whether pictureName was written since the last save taken, and marks that save as taken,
// so a second call for the same save returns false.
bool TreatGallery::takeFreshSave(const std::string& pictureName) {
    const auto& written = zv::FileUtils::getInstance()->getWrittenFiles();
    double t = -1.0;
    size_t times = 0;
    for (const auto& w : written)
        if (w.name == pictureName) t = w.t, ++times;
    if (times == 0) return false;
    // The count settles writes with equal times: after taking one write at time 5, a second one at
    // time 5 makes times 2 against 1 and is fresh.
    const bool fresh = t > lastSaveTaken_ || (t == lastSaveTaken_ && times > lastSaveCount_);
    if (fresh) lastSaveTaken_ = t, lastSaveCount_ = times;
    return fresh;
}

void keepFinishedTreat(const char* pictureName, int recipe) {
    TreatGallery& gallery = TreatGallery::instance();
    // The save is used up here, before keep() runs, so a treat that could not be kept is not tried
    // again until the picture is written anew.
    if (!gallery.takeFreshSave(pictureName)) return;
    gallery.keep(TreatGallery::fullPath(pictureName), recipe, zv::Clock::today());
}
