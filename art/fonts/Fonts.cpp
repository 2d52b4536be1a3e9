/*
 * Describes each bitmap font as a FontStyle, then has FontBaker render and write them one by one
 * to the shared Output.
 */
#include "Generators.h"

#include "fonts/FontBaker.h"
#include "fonts/FontNames.h"

namespace art {

namespace {

// Fields not set here keep FontStyle's defaults: white fill, no outline, gloss or shadow.
FontStyle plain(const char* name, Face face, double size) {
    FontStyle style;
    style.fntName = name;
    style.face = face;
    style.size = size;
    return style;
}

FontStyle outlined(const char* name, Face face, double size, double outline) {
    FontStyle style = plain(name, face, size);
    style.outline = outline;
    return style;
}

} // namespace

void makeFonts(Output& out) {
    FontStyle title = outlined(fonts::kTitle, Face::Title, 110, 8);
    title.fillTop = palette::gold.lighter(0.45);
    title.fillBottom = palette::goldDark;
    title.gloss = 0.22;
    title.shadowY = 7;
    title.shadowColour = palette::outline.withAlpha(0.55);

    FontStyle button = outlined(fonts::kButton, Face::Black, 52, 5);
    button.shadowY = 3;
    FontStyle number = outlined(fonts::kNumber, Face::Black, 72, 6);
    number.shadowY = 4;

    // The array holds copies, so title, button and number must be complete before this point.
    const FontStyle styles[] = {
        title,
        button,
        plain(fonts::kText, Face::Bold, 40),
        number,
        outlined(fonts::kCount, Face::Black, 16, 2),
        plain(fonts::kBoard, Face::Black, 30),
        plain(fonts::kDesktopHost, Face::Bold, 40),
    };
    for (const FontStyle& style : styles)
        FontBaker(style).bake(out);
}

} // namespace art
