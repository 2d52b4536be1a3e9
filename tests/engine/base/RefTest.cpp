#include "engine/base/Ref.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <new>

using namespace engine;

namespace {

// An object whose storage outlives it, so a release after its last one reads the count it left
// behind (in ordinary storage that read is a use after free, which AddressSanitizer reports).
class Lingering : public Ref {
public:
    static void* operator new(std::size_t size) {
        if (size > sizeof storage) {
            throw std::bad_alloc();
        }
        return storage;
    }
    static void operator delete(void*) {}
    Lingering() = default;

private:
    alignas(std::max_align_t) static inline unsigned char storage[64];
};

} // namespace

TEST(RefDeathTest, ReleasingMoreOftenThanRetainingStopsWithTheFix) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Ref* object = new Lingering(); // one reference, ours
    object->retain();
    object->release();
    object->release(); // the last: gone
    EXPECT_DEATH(
        object->release(),
        "release\\(\\) called more often than retain\\(\\); release only what you retained");
    EXPECT_DEATH(object->retain(), "retain\\(\\) on an object that was already deleted; hold a "
                                   "reference while using it");
}
