/*
 * Owns a cairo image surface together with the context that draws on it, from construction until
 * destruction. Moves hand over both handles, so a surface has one owner at a time. Pixel access
 * flushes pending drawing first, and the scaled and cropped copies are new pictures drawn through
 * cairo.
 */
#include "core/Picture.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace art {

Picture::Picture(int width, int height) : width_(width), height_(height) {
    // Checked before any cairo object exists, so a throw here has nothing to release. Sides from 1
    // to 16384 are accepted.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
        throw std::invalid_argument("picture size out of range: " + std::to_string(width) + "x" +
                                    std::to_string(height));
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cr_ = cairo_create(surface_);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
}

Picture::~Picture() {
    if (cr_)
        cairo_destroy(cr_);
    if (surface_)
        cairo_surface_destroy(surface_);
}

// The source loses its handles, so its destructor releases nothing. It keeps its width and height
// but can no longer be drawn on.
Picture::Picture(Picture&& other) noexcept
    : width_(other.width_), height_(other.height_), surface_(other.surface_), cr_(other.cr_) {
    other.surface_ = nullptr;
    other.cr_ = nullptr;
}

// Swapping gives this picture's old surface to the other object, whose destructor frees it.
// Assigning a picture to itself changes nothing.
Picture& Picture::operator=(Picture&& other) noexcept {
    std::swap(width_, other.width_);
    std::swap(height_, other.height_);
    std::swap(surface_, other.surface_);
    std::swap(cr_, other.cr_);
    return *this;
}

const unsigned char* Picture::data() const {
    cairo_surface_flush(surface_);
    return cairo_image_surface_get_data(surface_);
}

// A caller that writes through this pointer must call cairo_surface_mark_dirty afterwards, so that
// cairo notices the changed pixels.
unsigned char* Picture::mutableData() {
    cairo_surface_flush(surface_);
    return cairo_image_surface_get_data(surface_);
}

int Picture::stride() const {
    return cairo_image_surface_get_stride(surface_);
}

Picture Picture::thumbnail(int maxWidth, int maxHeight) const {
    // The 1.0 prevents enlarging. A 300 x 1000 picture in a 150 x 150 box gets scale 0.15 and
    // becomes 45 x 150. A very thin side could round to zero, so it is held at 1.
    double scale = std::min({1.0, double(maxWidth) / width_, double(maxHeight) / height_});
    int w = std::max(1, int(width_ * scale + 0.5));
    int h = std::max(1, int(height_ * scale + 0.5));
    Picture small(w, h);
    // Scales by the rounded size, not by scale itself, so the picture exactly fills the copy.
    cairo_scale(small.cr(), double(w) / width_, double(h) / height_);
    cairo_set_source_surface(small.cr(), surface_, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(small.cr()), CAIRO_FILTER_GOOD);
    cairo_paint(small.cr());
    cairo_identity_matrix(small.cr());
    return small;
}

Picture Picture::crop(int x, int y, int width, int height) const {
    Picture part(width, height);
    // The negative offset brings (x, y) to the corner of the new picture. Parts of the rectangle
    // outside this picture come out transparent.
    cairo_set_source_surface(part.cr(), surface_, -x, -y);
    cairo_set_operator(part.cr(), CAIRO_OPERATOR_SOURCE);
    cairo_paint(part.cr());
    cairo_set_operator(part.cr(), CAIRO_OPERATOR_OVER);
    return part;
}

} // namespace art
