/*
 * Checks how TextureCache loads, shares and releases textures. Tests write small pictures into a
 * temporary search root, request them from the cache and compare pointers, cache size and the null
 * renderer's count of live textures. That count separates dropping a cache entry from actually
 * freeing its texture, because the autorelease pool or a RefPtr may still hold a reference. The
 * fixture class also collects error lines, so tests can check how often a failure is reported.
 */
#include "engine/assets/TextureCache.h"

#include "engine/assets/FileUtils.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/NullRenderer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Pictures in a temporary search root, the null renderer (which counts live textures) and the
// error lines captured.
class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "texture-cache-test-XXXXXX").string();
        // mkdtemp rewrites the trailing X characters in place, so it needs the string's own
        // writable buffer. The finished name is read from `pattern` afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern + "/";
        // FileUtils is shared by the whole process, so its settings are saved here and put back in
        // TearDown.
        savedPaths_ = FileUtils::getInstance()->getSearchPaths();
        savedOrder_ = FileUtils::getInstance()->getSearchResolutionsOrder();
        FileUtils::getInstance()->setSearchPaths({root_});
        FileUtils::getInstance()->setSearchResolutionsOrder({});
        Log::setSink([this](LogLevel level, const std::string&, const std::string& text) {
            // Only lines at exactly the error level are kept; a warning would not count.
            if (level == LogLevel::ERROR) {
                errors_.push_back(text);
            }
        });
    }
    // Order matters. The cache gives up its references first, then draining the pool releases the
    // remaining ones, and only then can the live count be expected to reach zero. The log sink
    // captures this object, so it is removed before the object goes away.
    void TearDown() override {
        cache_.reset();
        AutoreleasePool::current().drain();
        EXPECT_EQ(renderer_.liveTextures(), 0) << "every texture freed with its cache";
        Log::setSink(nullptr);
        FileUtils::getInstance()->setSearchPaths(savedPaths_);
        FileUtils::getInstance()->setSearchResolutionsOrder(savedOrder_);
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    void writePicture(const std::string& relative, int width, int height) {
        fs::create_directories((fs::path(root_) / relative).parent_path());
        Image image;
        // Four bytes per pixel; the width is widened first so the product is computed in size_t.
        image.assign(width, height, std::vector<uint8_t>(size_t(width) * height * 4, 200));
        std::string error;
        ASSERT_TRUE(image.savePNG(root_ + relative, error)) << error;
    }
    void writeText(const std::string& relative, const std::string& text) {
        std::ofstream(root_ + relative) << text;
    }
    int errorsMentioning(const std::string& text) const {
        int count = 0;
        for (const std::string& line : errors_) {
            count += line.find(text) != std::string::npos ? 1 : 0;
        }
        return count;
    }

    NullRenderer renderer_; // declared first: outlives the cache
    std::unique_ptr<TextureCache> cache_ = std::make_unique<TextureCache>(renderer_);
    std::string root_;
    std::vector<std::string> errors_;

private:
    std::vector<std::string> savedPaths_;
    std::vector<std::string> savedOrder_;
};

} // namespace

// A short name and the full path it resolves to must reach the same entry, both when loading and
// when looking up.
TEST_F(TextureCacheTest, ASecondRequestForAFileReturnsTheSameTexture) {
    writePicture("super speed.png", 6, 4);
    Texture2D* first = cache_->addImage("super speed.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getPixelsWide(), 6);
    EXPECT_EQ(first->getPixelsHigh(), 4);
    EXPECT_EQ(first->getPath(), root_ + "super speed.png");
    EXPECT_EQ(cache_->addImage("super speed.png"), first);
    EXPECT_EQ(cache_->addImage(root_ + "super speed.png"), first) << "same file by full path";
    EXPECT_EQ(cache_->getTextureForKey("super speed.png"), first);
    EXPECT_EQ(cache_->getTextureForKey(root_ + "super speed.png"), first);
    EXPECT_EQ(cache_->size(), 1u);
    EXPECT_EQ(renderer_.liveTextures(), 1) << "uploaded once";
}

TEST_F(TextureCacheTest, KeysByFullPathSoTheSameNameInAnotherFolderIsAnotherTexture) {
    writePicture("scene3/road.png", 2, 2);
    writePicture("scene4/road.png", 3, 3);
    // The resolution order decides which folder a bare name resolves to: road.png means
    // scene3/road.png here and scene4/road.png after the next change. A cache keyed by the bare
    // name would wrongly return the first texture, 2 pixels wide instead of 3.
    FileUtils::getInstance()->setSearchResolutionsOrder({"scene3"});
    Texture2D* third = cache_->addImage("road.png");
    FileUtils::getInstance()->setSearchResolutionsOrder({"scene4"});
    Texture2D* fourth = cache_->addImage("road.png");
    ASSERT_NE(third, nullptr);
    ASSERT_NE(fourth, nullptr);
    EXPECT_NE(third, fourth);
    EXPECT_EQ(fourth->getPixelsWide(), 3);
    EXPECT_EQ(cache_->size(), 2u);
}

TEST_F(TextureCacheTest, MissingOrBrokenPicturesGiveNullAndOneErrorLineEach) {
    writeText("broken.png", "this is no picture");
    writePicture("fine.png", 1, 1);
    // Asking repeatedly, as a game does on each frame, shows that a failure is remembered: five
    // attempts per bad file still give one line each. The good picture in the same loop shows that
    // failures do not disturb other loads.
    for (int frame = 0; frame < 5; ++frame) {
        EXPECT_EQ(cache_->addImage("nowhere.png"), nullptr);
        EXPECT_EQ(cache_->addImage("broken.png"), nullptr);
        EXPECT_NE(cache_->addImage("fine.png"), nullptr);
    }
    EXPECT_EQ(errorsMentioning("nowhere.png"), 1);
    EXPECT_EQ(errorsMentioning("broken.png"), 1);
    EXPECT_EQ(errors_.size(), 2u);
    // Failed files are not counted as entries.
    EXPECT_EQ(cache_->size(), 1u);
    EXPECT_EQ(cache_->getTextureForKey("nowhere.png"), nullptr);
    EXPECT_EQ(cache_->getTextureForKey("broken.png"), nullptr);
}

TEST_F(TextureCacheTest, GetTextureForKeyNeverLoads) {
    writePicture("later.png", 1, 1);
    EXPECT_EQ(cache_->getTextureForKey("later.png"), nullptr);
    EXPECT_EQ(cache_->size(), 0u);
    EXPECT_EQ(renderer_.liveTextures(), 0);
}

TEST_F(TextureCacheTest, RemovingUnusedTexturesKeepsThoseHeldElsewhere) {
    writePicture("kept.png", 1, 1);
    writePicture("dropped.png", 1, 1);
    // The RefPtr adds a reference of its own, which is what makes this texture count as used.
    RefPtr<Texture2D> held = cache_->addImage("kept.png");
    cache_->addImage("dropped.png");
    AutoreleasePool::current().drain(); // the frame ends: only the cache and `held` remain
    ASSERT_EQ(renderer_.liveTextures(), 2);

    cache_->removeUnusedTextures();
    EXPECT_EQ(cache_->size(), 1u);
    EXPECT_EQ(cache_->getTextureForKey("kept.png"), held.get());
    EXPECT_EQ(cache_->getTextureForKey("dropped.png"), nullptr);
    EXPECT_EQ(renderer_.liveTextures(), 1) << "the unused one is freed";

    // Removing everything drops only the cache's reference, so the held texture stays alive until
    // the RefPtr lets go.
    cache_->removeAllTextures();
    EXPECT_EQ(cache_->size(), 0u);
    EXPECT_EQ(renderer_.liveTextures(), 1) << "still held outside the cache";
    held.reset();
    EXPECT_EQ(renderer_.liveTextures(), 0);
}

TEST_F(TextureCacheTest, RemovesOneTextureByPointerOrKey) {
    writePicture("a.png", 1, 1);
    writePicture("b.png", 1, 1);
    Texture2D* a = cache_->addImage("a.png");
    cache_->addImage("b.png");
    // Without this drain the pool would still hold both textures, and the live count could not
    // fall to zero after the removals.
    AutoreleasePool::current().drain();
    // The cache held the last reference, so `a` must not be dereferenced after this call.
    cache_->removeTexture(a);
    EXPECT_EQ(cache_->getTextureForKey("a.png"), nullptr);
    cache_->removeTextureForKey("b.png");
    EXPECT_EQ(cache_->size(), 0u);
    EXPECT_EQ(renderer_.liveTextures(), 0);
    EXPECT_NE(cache_->addImage("a.png"), nullptr) << "loads again after removal";
}

TEST_F(TextureCacheTest, CachesPicturesMadeInMemoryUnderTheirKey) {
    Image image;
    // Two pixels of four bytes each. The key is an arbitrary name rather than a file path, and a
    // repeated request under it returns the existing texture.
    image.assign(2, 1, {1, 2, 3, 4, 5, 6, 7, 8});
    Texture2D* made = cache_->addImage(image, "generated:glow");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getPixelsWide(), 2);
    EXPECT_EQ(cache_->addImage(image, "generated:glow"), made);
    EXPECT_EQ(cache_->getTextureForKey("generated:glow"), made);
}
