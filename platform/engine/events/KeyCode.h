// The engine's key codes. 6 is back (the phone's back key, Escape on a PC) and 7 is backspace;
// the game treats the two alike. The other values are the engine's own.
#pragma once

namespace engine {

enum class KeyCode : int {
    NONE = 0,
    PAUSE = 1,
    TAB = 2,
    ENTER = 3,
    DELETE_KEY = 4,
    MENU = 5,
    BACK = 6,
    BACKSPACE = 7,
    SPACE = 8,
    UP_ARROW = 9,
    DOWN_ARROW = 10,
    LEFT_ARROW = 11,
    RIGHT_ARROW = 12,
    F11 = 13,
    ALT = 14,
    // Letters A..Z follow, contiguous.
    A = 20,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
};

} // namespace engine
