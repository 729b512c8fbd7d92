/*
 * Maps a grown-up action to its gate place and hands the follow-up to the parental gate there.
 */
#include "game/gallery/GalleryPlaces.h"

#include "game/core/gate/ParentalGate.h"

GatePlace gatePlaceOf(GrownUpAction action) {
    return action == GrownUpAction::DeleteTreat ? GatePlace::GalleryDelete : GatePlace::GalleryShare;
}

void askGrownUpFor(GrownUpAction action, std::function<void()> then) {
    ParentalGate::ask(gatePlaceOf(action), std::move(then));
}
