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
    // Digits 0..9 (the main row and the keypad alike), contiguous.
    DIGIT_0 = 50,
    DIGIT_1,
    DIGIT_2,
    DIGIT_3,
    DIGIT_4,
    DIGIT_5,
    DIGIT_6,
    DIGIT_7,
    DIGIT_8,
    DIGIT_9,
};

} // namespace engine
