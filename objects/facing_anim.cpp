/*
 * Picks a sprite's animation name from the dominant axis of a direction.
 */
#include <cmath>
#include <string>

#include "objects/game_object.h"

void CGameObject::SetFacingAnim(double dx, double dy, std::string_view suffix) {
    std::string name;
    bool mirrored = false;
    // A tie counts as vertical: (3, 3) gives Front, and so does (0, 0).
    if (std::fabs(dy) < std::fabs(dx)) {
        if (suffix.find('K') != std::string_view::npos) {
            // The sheets draw these poses facing left only.
            name = "Left";
            mirrored = dx >= 0;
        } else {
            name = dx >= 0 ? "Right" : "Left";
        }
    } else {
        name = dy >= 0 ? "Front" : "Back";
    }
    name += suffix;
    SetAnim(name, mirrored);
}
