/*
 * Turns the gallery's entries into one value tree for the dump, converting each entry with
 * entryValue().
 */
#include "game/gallery/GalleryDump.h"

#include "game/gallery/TreatGallery.h"

namespace {

zv::Value entryValue(const GalleryEntry& e) {
    zv::ValueMap m;
    m["id"] = zv::Value(e.id);
    m["recipe"] = zv::Value(e.recipe);
    m["date"] = zv::Value(e.date);
    m["picture"] = zv::Value(e.picture);
    m["thumbnail"] = zv::Value(e.thumbnail);
    return m;
}

}  // namespace

zv::Value galleryDumpSection() {
    const std::vector<GalleryEntry> entries = TreatGallery::instance().entries();
    zv::ValueMap m;
    m["count"] = zv::Value(static_cast<int>(entries.size()));
    // An empty gallery gives a default zv::Value here. Otherwise front() is the newest, because
    // entries() reads ids in descending order.
    m["newest"] = entries.empty() ? zv::Value() : entryValue(entries.front());
    zv::ValueVector list;
    for (const GalleryEntry& e : entries) list.push_back(entryValue(e));
    m["entries"] = zv::Value(std::move(list));
    return m;
}
