// One picture being drawn: a premultiplied ARGB image with a cairo context on it. Pixel
// coordinates run y down from the top-left corner, as in cairo; the bottom row of a picture is
// the y = 0 edge of the sprite that shows it.
#pragma once

#include <cairo.h>

#include <string>

namespace art {

class Picture {
public:
    Picture(int width, int height);
    // A 1 x 1 transparent picture.
    Picture() : Picture(1, 1) {}
    ~Picture();
    Picture(Picture&& other) noexcept;
    Picture& operator=(Picture&& other) noexcept;
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }

    // Raw pixels (flushed first): rows of width() 32-bit premultiplied ARGB values.
    const unsigned char* data() const;
    unsigned char* mutableData();
    int stride() const;

    // A copy scaled to fit inside maxWidth x maxHeight (never enlarged), for previews.
    Picture thumbnail(int maxWidth, int maxHeight) const;
    // A copy of a rectangle of this picture.
    Picture crop(int x, int y, int width, int height) const;

private:
    int width_ = 0;
    int height_ = 0;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
};

} // namespace art
