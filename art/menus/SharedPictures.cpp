// The round buttons and small pictures more than one menu screen uses.
#include "core/Ui.h"
#include "menus/MenuArt.h"
#include "menus/MenuScreens.h"

namespace art::menus {

// Writes the files behind the shared name constants, which other screens put in their layouts
// without drawing them again. Each pressed picture keeps its normal one's size and colour, so
// change them in pairs.
void makeSharedPictures(Output& out) {
    constexpr int kRound = 150;
    out.png(kBackButton, ui::glyphButton(kRound, palette::buttonBlue, ui::Glyph::Back));
    out.png(kBackButtonPressed,
            ui::glyphButton(kRound, palette::buttonBlue, ui::Glyph::Back, true));
    out.png(kHowToPlayButton, ui::glyphButton(170, palette::buttonOrange, ui::Glyph::Question));
    out.png(kHowToPlayButtonPressed,
            ui::glyphButton(170, palette::buttonOrange, ui::Glyph::Question, true));
    out.png(kStoreButton, ui::glyphButton(170, palette::buttonGreen, ui::Glyph::Cart));
    out.png(kStoreButtonPressed, ui::glyphButton(170, palette::buttonGreen, ui::Glyph::Cart, true));
    // Radius 46 around the centre of a 96 pixel square leaves 2 pixels clear at each point's tip.
    Picture sparkle(96, 96);
    drawSparkle(sparkle.cr(), 48, 48, 46);
    out.png(kSparkle, sparkle);
}

} // namespace art::menus
