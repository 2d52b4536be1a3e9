// Intrusive reference counting for every engine object.
// create() factories hand out autoreleased objects; whoever keeps one calls retain() and later
// release(). The autorelease pool drops its references at the end of every frame.
#pragma once

#include <cstdint>

namespace engine {

class Ref {
public:
    virtual ~Ref();

    void retain();
    // Drops one reference; the object is deleted when none is left.
    void release();
    // Hands one reference to the current autorelease pool, released at the end of the frame.
    Ref* autorelease();
    unsigned getReferenceCount() const { return referenceCount_; }

    // Objects alive right now (for leak checks in tests and soak runs).
    static int64_t liveCount();

protected:
    Ref();
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

private:
    unsigned referenceCount_ = 1;
};

// Casts the result of autorelease() back to the caller's type.
template <typename T> T* autoreleased(T* object) {
    object->autorelease();
    return object;
}

} // namespace engine
