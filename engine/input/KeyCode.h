#pragma once

namespace zv {

// Keys the game reacts to. KEY_BACK is the phone's back key; the desktop host
// sends it for Esc and Backspace.
enum class KeyCode {
    KEY_NONE = 0,
    KEY_BACK,
    KEY_MENU,
    KEY_ENTER,
    KEY_SPACE,
    KEY_ESCAPE,
    KEY_BACKSPACE,
    KEY_LEFT_ARROW,
    KEY_RIGHT_ARROW,
    KEY_UP_ARROW,
    KEY_DOWN_ARROW,
};

const char* keyCodeName(KeyCode key);

}  // namespace zv
