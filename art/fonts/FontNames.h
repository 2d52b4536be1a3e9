// The bitmap fonts the generator bakes (fonts/Fonts.cpp) and the layouts name. Glyphs are the
// printable ASCII range and the em dash. Fonts baked white can be tinted by a label's colour; the
// others carry their own colours and look right untinted.
#pragma once

namespace art::fonts {

// Titles ("LEVEL COMPLETE", "STORE"): Cherry Bomb, ~110 px, golden fill, thick dark outline
// and drop shadow.
inline constexpr const char* kTitle = "vv_title.fnt";
// Button words and headings: Lato Black, ~52 px, white with a dark outline.
inline constexpr const char* kButton = "vv_button.fnt";
// Running text (toasts, credits, notices): Lato Bold, ~40 px, plain white (tint it).
inline constexpr const char* kText = "vv_text.fnt";
// Scores and prices: Lato Black, ~72 px, white with a dark outline.
inline constexpr const char* kNumber = "vv_number.fnt";
// The HUD's item counts, drawn inside buttons scaled 3.5: Lato Black, ~16 px, white, outlined.
inline constexpr const char* kCount = "vv_count.fnt";
// Bus-stop names on the roadside boards: Lato Black, ~30 px, plain white (tint it).
inline constexpr const char* kBoard = "vv_board.fnt";
// The desktop host's house ad and notices: Lato Bold, ~40 px, plain white.
inline constexpr const char* kDesktopHost = "desktop_host.fnt";

} // namespace art::fonts
