/*
 * Buffers quads with their z and passes them to the renderer as one contiguous array, which is why
 * submit copies them out of the entries.
 */
#include "engine/render/RenderQueue.h"

#include <algorithm>

namespace engine {

void RenderQueue::clear() {
    entries_.clear();
    needsSort_ = false;
}

void RenderQueue::add(const Quad& quad, float globalZ) {
    entries_.push_back({quad, globalZ});
    // While every z is 0, insertion order is already drawing order and submit skips the sort.
    if (globalZ != 0) {
        needsSort_ = true;
    }
}

void RenderQueue::submit(Renderer& renderer) {
    if (needsSort_) {
        std::stable_sort(entries_.begin(), entries_.end(),
                         [](const Entry& a, const Entry& b) { return a.globalZ < b.globalZ; });
    }
    sorted_.clear();
    sorted_.reserve(entries_.size());
    for (const Entry& e : entries_) {
        sorted_.push_back(e.quad);
    }
    renderer.drawQuads(sorted_.data(), sorted_.size());
}

} // namespace engine
