#pragma once
// The child's treat gallery as it is kept: every finished treat's picture (the
// file the recipe saved, as it is) and a small thumbnail of it under "gallery/"
// in the writable folder, and one row per treat in the store's "gallery" table
// (id, recipe, date, file names). At most kMaxTreats: a new treat removes the
// oldest, its row and files together.
//
// A treat is written picture first, thumbnail second, each through the game's
// safe write (a new temporary beside it, synced, renamed), and its row last.
// A kill at any moment so leaves a whole entry or loose files, which start-up
// reconciles: a whole pair that no row names is taken back from its file names
// (the store may have been lost), anything else of ours is removed; a row whose
// files are missing or damaged is dropped with one warning. Names read back from
// the table must be names this module makes, so a row can never point the game
// at another file. Nothing here throws.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Clock.h"

struct GalleryEntry {
    int64_t id = 0;
    int recipe = 0;          // Which_Level of the recipe that made it (1..4)
    std::string date;        // the game's calendar date, YYYY-MM-DD
    std::string picture;     // relative to the writable folder: "gallery/treat-..."
    std::string thumbnail;
    bool operator==(const GalleryEntry&) const = default;
};

class TreatGallery {
public:
    static constexpr int kMaxTreats = 100;
    static constexpr const char* kFolder = "gallery";
    // A thumbnail fits this many pixels on its longer side: a page shows six.
    static constexpr int kThumbnailSide = 256;

    static TreatGallery& instance();

    // Start-up: makes the table, then reconciles rows and files as above.
    // Returns how many rows or files it had to mend.
    int reconcile();

    // Keeps the picture at `picturePath` (a full path) as the newest treat.
    // False, with a warning, when it cannot (nothing half-kept remains).
    bool keep(const std::string& picturePath, int recipe, const zv::LocalDate& date);

    // The treats, newest first.
    std::vector<GalleryEntry> entries();
    int count();

    // Removes one treat: its row, then its files.
    bool remove(int64_t id);
    // A file of the treat turned out unreadable where it was shown: one warning,
    // row and files removed.
    void dropDamaged(const GalleryEntry& entry, const char* what);

    // The full path of a file named by an entry.
    static std::string fullPath(const std::string& relative);

    // The eating scene's freshness test: true once for each new save of
    // `pictureName` in the writable folder (the files written this run say so).
    bool takeFreshSave(const std::string& pictureName);

private:
    bool ensureTable();
    int64_t nextId();

    double lastSaveTaken_ = -1.0;
    size_t lastSaveCount_ = 0;
};

namespace zv {
class Image;
}

// The picture cut down to the box of its pixels that are not (almost) clear:
// the treat without the empty screen around it.
inline constexpr int kTrimAlpha = 8;
zv::Image trimToTreat(const zv::Image& picture);

// The one call the eating scene makes when it starts: when the recipe has just
// saved `pictureName` (in the writable folder), that treat joins the gallery.
void keepFinishedTreat(const char* pictureName, int recipe);
