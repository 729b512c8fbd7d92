#include "game/gallery/GalleryPlaces.h"

#include "engine/services/System.h"

void askGrownUpFor(GrownUpAction action, std::function<void()> then) {
    // Until the game has a parental gate of its own, the host's yes/no question
    // stands in front of both actions (headless: no, unless a test says yes).
    const bool deleting = action == GrownUpAction::DeleteTreat;
    if (zv::System::confirm("For grown-ups", deleting ? "Delete this treat?" : "Share this treat?") && then) then();
}
