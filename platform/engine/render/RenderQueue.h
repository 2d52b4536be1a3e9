// Collects one frame's quads during the scene walk, then sorts them by global z (stable, so tree
// order holds among equal values) and submits them. Its storage is reused frame to frame.
#pragma once

#include "engine/render/Renderer.h"

#include <vector>

namespace engine {

class RenderQueue {
public:
    void clear();
    void add(const Quad& quad, float globalZ);
    void submit(Renderer& renderer);
    size_t size() const { return entries_.size(); }
    const Quad& quadAt(size_t index) const { return entries_[index].quad; }

private:
    struct Entry {
        Quad quad;
        float globalZ;
    };
    std::vector<Entry> entries_;
    std::vector<Quad> sorted_;
    bool needsSort_ = false;
};

} // namespace engine
