/*
 * Keeps a reference count inside each object, which deletes itself when the last reference goes,
 * and an atomic total of the objects alive.
 */
#include "engine/base/Ref.h"

#include "engine/base/AutoreleasePool.h"

#include <atomic>
#include <cassert>

namespace engine {

namespace {
std::atomic<int64_t> live{0};
}

Ref::Ref() {
    ++live;
}

Ref::~Ref() {
    --live;
}

void Ref::retain() {
    assert(referenceCount_ > 0 &&
           "retain() on an object that was already deleted; hold a reference while using it");
    ++referenceCount_;
}

void Ref::release() {
    assert(referenceCount_ > 0 &&
           "release() called more often than retain(); release only what you retained");
    // The count starts at 1, so after one retain() it takes two release() calls (2, 1, 0) to get
    // here.
    if (--referenceCount_ == 0) {
        delete this;
    }
}

Ref* Ref::autorelease() {
    AutoreleasePool::current().add(this);
    return this;
}

int64_t Ref::liveCount() {
    return live.load();
}

} // namespace engine
