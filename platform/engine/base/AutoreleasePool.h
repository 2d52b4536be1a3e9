// The pool that owns the references of freshly created objects until the frame ends.
// The director drains it as the last step of every frame; tests drain it by hand.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Ref;

class AutoreleasePool {
public:
    static AutoreleasePool& current();

    void add(Ref* object);
    // Releases every pooled reference. Objects released while draining may add new ones;
    // those are released too.
    void drain();
    bool contains(const Ref* object) const;
    size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
    std::vector<Ref*> draining_;
};

} // namespace engine
