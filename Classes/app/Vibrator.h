// Asks the host activity to vibrate the device (on a PC the desktop host rumbles a gamepad).
#pragma once

class Vibrator {
public:
    Vibrator() = delete;

    // Does nothing when the host has no "vibrate" method.
    static void Vibrate(int milliseconds);
};
