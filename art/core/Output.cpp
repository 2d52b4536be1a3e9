/*
 * Writes finished pictures, sprite sheets and data files into two folders under one root, and
 * keeps a small copy of each picture for a contact sheet. The writing methods get their target
 * from pathFor, which refuses a name already on disk, so a run needs a tree without its own
 * earlier files. Pictures and sheet frames then pass through remember, which fills the thumbnail
 * list. writeContactSheet draws only what that list holds at the time, so it belongs after the
 * other calls. Failures are thrown as exceptions.
 */
#include "core/Output.h"

#include "core/Draw.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace art {

namespace fs = std::filesystem;

Output::Output(fs::path resourcesRoot) : root_(std::move(resourcesRoot)) {}

// Validates the name, creates the folder if needed and counts the file. A slash is refused so that
// a name cannot lead into another folder. The count rises before the caller writes anything, so a
// write that then fails is still counted.
fs::path Output::pathFor(const std::string& folder, const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos)
        throw std::invalid_argument("bad asset name '" + name + "'");
    fs::path dir = root_ / folder;
    fs::create_directories(dir);
    fs::path path = dir / name;
    if (fs::exists(path))
        throw std::runtime_error("asset written twice: " + folder + "/" + name);
    ++filesWritten_;
    return path;
}

// Keeps the full size next to the reduced copy, because the contact sheet prints the real
// dimensions under a thumbnail of at most 150 x 150. The copy is independent, so the caller may
// destroy the picture afterwards.
void Output::remember(const std::string& caption, const Picture& picture) {
    thumbs_.push_back({caption, picture.width(), picture.height(), picture.thumbnail(150, 150)});
}

void Output::png(const std::string& name, const Picture& picture) {
    fs::path path = pathFor(kPictures, name);
    cairo_surface_flush(picture.surface());
    if (cairo_surface_write_to_png(picture.surface(), path.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + path.string());
    remember(name, picture);
}

void Output::jpeg(const std::string& name, const Picture& picture, int quality) {
    fs::path path = pathFor(kPictures, name);
    // RGB24 puts red, green and blue in that byte order in memory, which is what the loop below
    // writes, three bytes a pixel. The surface is owned here and must be freed on each path after
    // this.
    SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, picture.width(), picture.height(), 24,
                                                      SDL_PIXELFORMAT_RGB24);
    if (!rgb)
        throw std::runtime_error(std::string("SDL surface: ") + SDL_GetError());
    const unsigned char* data = picture.data();
    for (int y = 0; y < picture.height(); ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * picture.stride());
        // The two images pad their rows differently, so each row start comes from that image's own
        // stride or pitch and not from the width.
        auto* out = static_cast<unsigned char*>(rgb->pixels) + y * rgb->pitch;
        for (int x = 0; x < picture.width(); ++x) {
            // Premultiplied over black is the colour itself.
            out[x * 3 + 0] = (row[x] >> 16) & 0xff;
            out[x * 3 + 1] = (row[x] >> 8) & 0xff;
            out[x * 3 + 2] = row[x] & 0xff;
        }
    }
    int failed = IMG_SaveJPG(rgb, path.c_str(), quality);
    // Freed before the result is tested, so the throw below does not leak the surface.
    SDL_FreeSurface(rgb);
    if (failed)
        throw std::runtime_error("cannot write " + path.string() + ": " + SDL_GetError());
    remember(name, picture);
}

namespace {

// Formats a point as the property list wants it, such as {10.5,-3}. %g drops trailing zeros and
// keeps six significant digits.
std::string pair(double a, double b) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "{%g,%g}", a, b);
    return buffer;
}

// Nests two pairs: rect(2, 2, 30, 40) gives {{2,2},{30,40}}.
std::string rect(int x, int y, int w, int h) {
    return "{" + pair(x, y) + "," + pair(w, h) + "}";
}

} // namespace

// Places the frames, paints the page, then describes it in a property list built from the same
// places. An empty sheet is refused before anything is written.
void Output::sheet(const SpriteSheet& sheet) {
    // Shelf packing, tallest frames first; ties broken by name so the page is always the same.
    const auto& frames = sheet.frames();
    if (frames.empty())
        throw std::runtime_error("sheet " + sheet.name() + " has no frames");
    // Sorting indices leaves the frames where they are, and places can then be looked up by the
    // same index in the later loops.
    std::vector<size_t> order(frames.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (frames[a].picture.height() != frames[b].picture.height())
            return frames[a].picture.height() > frames[b].picture.height();
        return frames[a].name < frames[b].name;
    });
    const int pad = 2;
    int pageWidth = 1024;
    long area = 0;
    for (const auto& f : frames) {
        // The page is at least as wide as its widest frame with padding on both sides, so a frame
        // at the start of a shelf fits.
        pageWidth = std::max(pageWidth, f.picture.width() + 2 * pad);
        area += long(f.picture.width() + pad) * (f.picture.height() + pad);
    }
    // Doubles the width until a square page could hold the total area. For an area of 3,000,000,
    // 1024 squared is too small and 2048 squared is enough. The height is not fixed here; it
    // follows from the shelves.
    while (long(pageWidth) * pageWidth < area && pageWidth < 8192)
        pageWidth *= 2;
    struct Place {
        int x, y;
    };
    std::vector<Place> places(frames.size());
    int x = pad, y = pad, shelf = 0;
    for (size_t i : order) {
        const Picture& p = frames[i].picture;
        // Starts a new shelf when the frame and its right padding would cross the edge. With a
        // 1024 page and widths 500, 500 and 300, x runs 2, 504, 1006; the third frame would end at
        // 1308, so it goes back to x = 2. If the first shelf was 200 high, y becomes 2 + 200 + 2 =
        // 204.
        if (x + p.width() + pad > pageWidth) {
            x = pad;
            y += shelf + pad;
            shelf = 0;
        }
        places[i] = {x, y};
        x += p.width() + pad;
        shelf = std::max(shelf, p.height());
    }
    int pageHeight = y + shelf + pad;
    Picture page(pageWidth, pageHeight);
    cairo_t* cr = page.cr();
    // SOURCE copies colour and alpha as they are instead of blending them, and the rectangle
    // confines each copy to its own frame.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    for (size_t i = 0; i < frames.size(); ++i) {
        cairo_set_source_surface(cr, frames[i].picture.surface(), places[i].x, places[i].y);
        cairo_rectangle(cr, places[i].x, places[i].y, frames[i].picture.width(),
                        frames[i].picture.height());
        cairo_fill(cr);
    }
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);

    PlistDict frameDict;
    // The entries are listed by name, so their order does not depend on how the frames were
    // packed.
    std::vector<size_t> byName(order);
    std::sort(byName.begin(), byName.end(),
              [&](size_t a, size_t b) { return frames[a].name < frames[b].name; });
    for (size_t i : byName) {
        const auto& f = frames[i];
        int w = f.picture.width(), h = f.picture.height();
        // The offset runs from the centre of the untrimmed frame to the centre of the trimmed one,
        // with y up, hence the swapped subtraction for y. A 40 x 20 picture trimmed from (10, 5)
        // of a 100 x 80 frame gives 10 + 20 - 50 = -20 and 40 - (5 + 10) = 25.
        double offsetX = f.trimX + w / 2.0 - f.sourceWidth / 2.0;
        double offsetY = f.sourceHeight / 2.0 - (f.trimY + h / 2.0);
        PlistDict entry;
        entry.string("frame", rect(places[i].x, places[i].y, w, h))
            .string("offset", pair(offsetX, offsetY))
            .boolean("rotated", false)
            .string("sourceColorRect", rect(f.trimX, f.trimY, w, h))
            .string("sourceSize", pair(f.sourceWidth, f.sourceHeight));
        frameDict.dict(f.name, std::move(entry));
    }
    PlistDict metadata;
    metadata.integer("format", 2)
        .string("size", pair(pageWidth, pageHeight))
        .string("textureFileName", sheet.name() + ".png");
    PlistDict top;
    top.dict("frames", std::move(frameDict)).dict("metadata", std::move(metadata));

    fs::path pagePath = pathFor(kPictures, sheet.name() + ".png");
    cairo_surface_flush(page.surface());
    if (cairo_surface_write_to_png(page.surface(), pagePath.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + pagePath.string());
    file(kPictures, sheet.name() + ".plist", top.document());
    for (const auto& f : frames) {
        // Review the frame at its full size, as the game shows it.
        Picture whole(f.sourceWidth, f.sourceHeight);
        cairo_set_source_surface(whole.cr(), f.picture.surface(), f.trimX, f.trimY);
        cairo_paint(whole.cr());
        remember(f.name, whole);
    }
}

void Output::layout(const std::string& name, const Layout& layout) {
    file(kLayouts, name, layout.toJson(name));
}

void Output::particle(const std::string& name, const PlistDict& effect) {
    file(kLayouts, name, effect.document());
}

// Pages go out before the text that names them. The page pointers are borrowed for the call and
// must not be null.
void Output::font(const std::string& fntName, const std::string& fntText,
                  const std::vector<std::pair<std::string, const Picture*>>& pages) {
    for (const auto& [pageName, picture] : pages) {
        fs::path path = pathFor(kLayouts, pageName);
        cairo_surface_flush(picture->surface());
        if (cairo_surface_write_to_png(picture->surface(), path.c_str()) != CAIRO_STATUS_SUCCESS)
            throw std::runtime_error("cannot write " + path.string());
        remember(pageName, *picture);
    }
    file(kLayouts, fntName, fntText);
}

void Output::file(const std::string& folder, const std::string& name, const std::string& bytes) {
    fs::path path = pathFor(folder, name);
    // Binary mode keeps the bytes as given, with no line-ending conversion.
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

void Output::review(const std::string& caption, const Picture& picture) {
    remember(caption, picture);
}

// Writes straight to the given path without pathFor, so an existing contact sheet is replaced and
// the file is not counted.
void Output::writeContactSheet(const fs::path& path) const {
    const int cellW = 170, cellH = 196, columns = 24;
    // Rounds up to whole rows: 25 thumbnails give (25 + 23) / 24 = 2. With none there is still one
    // row, as a picture needs a height. The extra 40 pixels below hold the summary line.
    int rows = std::max<int>(1, int((thumbs_.size() + columns - 1) / columns));
    Picture sheet(cellW * columns, cellH * rows + 40);
    cairo_t* cr = sheet.cr();
    setColour(cr, Rgb::hex(0xe8e4dc));
    cairo_paint(cr);
    for (size_t i = 0; i < thumbs_.size(); ++i) {
        const Thumb& t = thumbs_[i];
        double x0 = double(i % columns) * cellW, y0 = double(i / columns) * cellH;
        // A checkerboard behind each picture shows its transparent parts.
        for (int cy = 0; cy < 150; cy += 10)
            for (int cx = 0; cx < 150; cx += 10) {
                setColour(cr, ((cx + cy) / 10) % 2 ? Rgb::hex(0xcfcac0) : Rgb::hex(0xf7f5f0));
                cairo_rectangle(cr, x0 + 10 + cx, y0 + 6 + cy, 10, 10);
                cairo_fill(cr);
            }
        double px = x0 + 10 + (150 - t.picture.width()) / 2.0;
        double py = y0 + 6 + (150 - t.picture.height()) / 2.0;
        cairo_set_source_surface(cr, t.picture.surface(), px, py);
        cairo_paint(cr);
        std::string caption = t.caption;
        // Each pass drops four bytes and adds two dots, so the caption gets two shorter:
        // "explosion" becomes "explo..", then "exp..". The length test ends the loop and keeps the
        // subtraction from going below zero.
        while (caption.size() > 4 && textWidth(cr, Face::Bold, 12, caption) > cellW - 8)
            caption = caption.substr(0, caption.size() - 4) + "..";
        drawText(cr, Face::Bold, 12, caption, x0 + cellW / 2.0, y0 + 172, Align::Center,
                 palette::outline);
        drawText(cr, Face::Regular, 11, std::to_string(t.width) + " x " + std::to_string(t.height),
                 x0 + cellW / 2.0, y0 + 187, Align::Center, Rgb::hex(0x6a5a50));
    }
    drawText(cr, Face::Bold, 18,
             "Vantu Viror art: " + std::to_string(thumbs_.size()) + " pictures and frames", 12,
             cellH * rows + 28, Align::Left, palette::outline);
    cairo_surface_flush(sheet.surface());
    if (cairo_surface_write_to_png(sheet.surface(), path.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + path.string());
}

} // namespace art
