/*
 * Looks places up by linear scan of kGatePlaces, by enum value or by exact name; for an unknown
 * name, `place` is left unchanged.
 */
#include "game/core/gate/GatePlaces.h"

const GatePlaceRow& gatePlaceRow(GatePlace place) {
    for (const GatePlaceRow& row : kGatePlaces)
        if (row.place == place) return row;
    return kGatePlaces[0];  // unreachable while every place has its row (tested)
}

bool gatePlaceByName(std::string_view name, GatePlace& place) {
    for (const GatePlaceRow& row : kGatePlaces) {
        if (name == row.name) {
            place = row.place;
            return true;
        }
    }
    return false;
}
