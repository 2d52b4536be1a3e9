// The pictures of the pause and quit dialogs (their board, word buttons and the keyboard's focus
// ring) and of the run HUD's pause button and progress bar, drawn with the interface kit so they
// match the menus and the results boards.
#include "panels/PanelArt.h"

#include "core/Ui.h"

namespace art::panels {

namespace {

// The bar's trough: a slim dark rounded groove with the house outline.
Picture progressTrack() {
    Picture p(geo::kProgressW, geo::kProgressH);
    cairo_t* cr = p.cr();
    const double h = geo::kProgressH;
    roundedRect(cr, 3, 3, geo::kProgressW - 6, h - 6, (h - 6) / 2);
    fillShaded(cr, palette::panel.darker(0.2), 0.05, 0.1);
    strokeOutline(cr, kOutline);
    return p;
}

// What fills the trough, the same size so the two line up: golden, with a light stripe.
Picture progressFill() {
    Picture p(geo::kProgressW, geo::kProgressH);
    cairo_t* cr = p.cr();
    const double h = geo::kProgressH, inset = 7;
    roundedRect(cr, inset, inset, geo::kProgressW - 2 * inset, h - 2 * inset, (h - 2 * inset) / 2);
    fillShaded(cr, palette::gold, 0.3, 0.25);
    cairo_new_path(cr);
    roundedRect(cr, inset + 8, inset + 3, geo::kProgressW - 2 * inset - 16, (h - 2 * inset) * 0.3,
                (h - 2 * inset) * 0.15);
    setColour(cr, Rgb{1, 1, 1, 0.35});
    cairo_fill(cr);
    return p;
}

// A golden rounded ring that sits around the word button the keys have chosen.
Picture focusRing() {
    Picture p(geo::kDialogButtonW + 2 * geo::kFocusMargin,
              geo::kDialogButtonH + 2 * geo::kFocusMargin);
    cairo_t* cr = p.cr();
    const double m = geo::kFocusMargin;
    roundedRect(cr, m / 2, m / 2, geo::kDialogButtonW + m, geo::kDialogButtonH + m, 34);
    cairo_set_line_width(cr, m * 0.9);
    setColour(cr, palette::outline);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, m * 0.55);
    setColour(cr, palette::gold);
    cairo_stroke(cr);
    return p;
}

} // namespace

namespace btn {
ButtonPictures resume() {
    return {"dialog_btn_resume.png", "dialog_btn_resume_pressed.png", ""};
}
ButtonPictures leaveRun() {
    return {"dialog_btn_leave.png", "dialog_btn_leave_pressed.png", ""};
}
ButtonPictures yes() {
    return {"dialog_btn_yes.png", "dialog_btn_yes_pressed.png", ""};
}
ButtonPictures no() {
    return {"dialog_btn_no.png", "dialog_btn_no_pressed.png", ""};
}
ButtonPictures hudPause() {
    return {"hud_pause.png", "hud_pause_pressed.png", ""};
}
} // namespace btn

void makeControlPictures(Output& out) {
    out.png(pic::kDialogBoard, ui::board(geo::kDialogW, geo::kDialogH));
    struct Word {
        ButtonPictures names;
        Rgb base;
        const char* text;
    };
    const Word words[] = {
        {btn::resume(), palette::buttonGreen, "RESUME"},
        {btn::leaveRun(), palette::buttonRed, "LEAVE RUN"},
        {btn::yes(), palette::buttonRed, "YES"},
        {btn::no(), palette::buttonGreen, "NO"},
    };
    for (const Word& word : words) {
        for (bool pressed : {false, true}) {
            out.png(pressed ? word.names.pressed : word.names.normal,
                    ui::wordButton(geo::kDialogButtonW, geo::kDialogButtonH, word.base, word.text,
                                   pressed));
        }
    }
    out.png(pic::kFocusRing, focusRing());
    const ButtonPictures pause = btn::hudPause();
    out.png(pause.normal,
            ui::glyphButton(geo::kHudPauseSize, palette::buttonBlue, ui::Glyph::Pause, false));
    out.png(pause.pressed,
            ui::glyphButton(geo::kHudPauseSize, palette::buttonBlue, ui::Glyph::Pause, true));
    out.png(pic::kProgressTrack, progressTrack());
    out.png(pic::kProgressFill, progressFill());
}

} // namespace art::panels
