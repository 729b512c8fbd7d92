#pragma once
// The automation dump's "gallery" section: {"count": n, "newest": entry or
// null, "entries": [entry, ...] newest first}, an entry being {"id", "recipe",
// "date", "picture", "thumbnail"}.

#include "engine/base/Value.h"

zv::Value galleryDumpSection();
