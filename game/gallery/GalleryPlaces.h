#pragma once
// Where the gallery reaches into the game, in one table, and the one door its
// grown-up actions go through.
//
// Deleting a treat and sharing one are for grown-ups: both call
// askGrownUpFor(), and only it knows what stands in front of them: the
// parental gate, at its places GalleryDelete and GalleryShare.

#include <functional>

#include "game/core/gate/GatePlaces.h"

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

// The gate's place of each action.
GatePlace gatePlaceOf(GrownUpAction action);
// Runs `then` once a grown-up has passed the gate for `action`; never otherwise.
void askGrownUpFor(GrownUpAction action, std::function<void()> then);
