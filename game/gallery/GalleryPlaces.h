#pragma once
// Where the gallery reaches into the game, in one table, and the one door its
// grown-up actions go through.
//
// Deleting a treat and sharing one are for grown-ups: both call
// askGrownUpFor(), and only that function knows what stands in front of them.

#include <functional>

struct GalleryPlace {
    const char* where;
    const char* what;
};

inline constexpr GalleryPlace kGalleryPlaces[] = {
    {"start-up", "TreatGallery::reconcile: rows and files mended before the first screen"},
    {"Eating_View", "keepFinishedTreat: a freshly saved treat joins the gallery before the first bite"},
    {"Main_Scrren", "the gallery button opens the Gallery screen"},
    {"Gallery", "the screen: pages of thumbnails, the large view, delete and share"},
    {"automation", "the dump's \"gallery\" section and the script's `open Gallery`"},
};

enum class GrownUpAction { DeleteTreat, ShareTreat };

// Runs `then` once a grown-up has approved `action`; never runs it otherwise.
void askGrownUpFor(GrownUpAction action, std::function<void()> then);
