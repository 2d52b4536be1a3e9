/*
 * Turns sprite sheets into named frames and keeps them for lookup. Loading a file resolves its
 * path, reads the property list, finds and loads the picture, and has parseSheet check every entry
 * against that texture. Only when the whole sheet is valid does addFrames store its frames, so a
 * bad sheet changes nothing in the cache. frames_ owns the frames by name, while loadedSheets_
 * remembers what each file added, which is how a second load is skipped and how removal finds its
 * frames.
 */
#include "engine/assets/SpriteFrameCache.h"

#include "engine/assets/FileUtils.h"
#include "engine/assets/PlistReader.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"

#include <charconv>
#include <cmath>
#include <filesystem>

namespace engine {

namespace {

using FrameList = std::vector<std::pair<std::string, RefPtr<SpriteFrame>>>;

// Reads the brace forms of sheets: "{x,y}" (count 2) and "{{x,y},{w,h}}" (count 4), with
// spaces allowed between the parts. Every number must be finite.
class BraceReader {
public:
    // Only a view is kept, so the text has to outlive the reader.
    explicit BraceReader(std::string_view text) : text_(text) {}

    // The parts are read strictly from left to right, each moving pos_ on, and the first mismatch
    // ends the chain. A failed reader has used up part of the text and filled part of out, so it
    // is not fit for another try.
    bool point(float out[2]) {
        return expect('{') && number(out[0]) && expect(',') && number(out[1]) && expect('}');
    }
    // "{{2,4},{30,20}}" fills out with 2, 4, 30, 20: the position first, then the size.
    bool rect(float out[4]) {
        return expect('{') && point(out) && expect(',') && point(out + 2) && expect('}');
    }
    // Callers check this after a successful read, so that trailing text as in "{1,2}x" is refused.
    bool atEnd() {
        skipSpaces();
        return pos_ == text_.size();
    }

private:
    void skipSpaces() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' ||
                                       text_[pos_] == '\n' || text_[pos_] == '\r')) {
            ++pos_;
        }
    }
    bool expect(char c) {
        skipSpaces();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    // from_chars skips neither whitespace nor a plus sign, so both are passed over by hand.
    bool number(float& out) {
        skipSpaces();
        if (pos_ < text_.size() && text_[pos_] == '+') {
            ++pos_;
        }
        double value = 0;
        const char* begin = text_.data() + pos_;
        auto [end, ec] = std::from_chars(begin, text_.data() + text_.size(), value);
        // Checked while still a double: infinities, NaN and magnitudes above 1e9 are refused
        // before the narrowing to float.
        if (ec != std::errc() || end == begin || !std::isfinite(value) || std::fabs(value) > 1e9) {
            return false;
        }
        pos_ += static_cast<size_t>(end - begin);
        out = static_cast<float>(value);
        return true;
    }

    std::string_view text_;
    size_t pos_ = 0;
};

bool readPoint(const Value& value, float out[2]) {
    if (value.getType() != Value::Type::STRING) {
        return false;
    }
    // This local keeps the characters alive for as long as the reader's view needs them.
    std::string text = value.asString();
    BraceReader reader(text);
    return reader.point(out) && reader.atEnd();
}

bool readRect(const Value& value, float out[4]) {
    if (value.getType() != Value::Type::STRING) {
        return false;
    }
    std::string text = value.asString();
    BraceReader reader(text);
    return reader.rect(out) && reader.atEnd();
}

// Strings must match one of four exact spellings, so "True" or "yes" is refused. On false, out
// keeps the value the caller gave it.
bool readFlag(const Value& value, bool& out) {
    switch (value.getType()) {
    case Value::Type::BOOLEAN:
    case Value::Type::INTEGER:
        out = value.asBool();
        return true;
    case Value::Type::STRING: {
        std::string text = value.asString();
        if (text == "true" || text == "1" || text == "false" || text == "0") {
            out = text == "true" || text == "1";
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

// Null stands for a missing key, which lets callers test optional entries inside an if. The
// pointer leads into the map and is valid only while that entry exists.
const Value* find(const ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

// The key names of one frame, which differ between sheet formats.
struct FrameKeys {
    const char* frame;
    const char* offset;
    const char* sourceSize;
    const char* rotated;
};

} // namespace

SpriteFrameCache::SpriteFrameCache(std::function<TextureCache*()> textures)
    : textures_(std::move(textures)) {}

// Checks and builds all the frames without touching the cache. The result is all or nothing: on
// success frames holds every entry, and on failure it is empty and error names the sheet and,
// where one is at fault, the frame.
bool SpriteFrameCache::parseSheet(const ValueMap& sheet, Texture2D* texture,
                                  const std::string& source, FrameList& frames,
                                  std::string& error) {
    frames.clear();
    // Clearing here drops the frames built before the bad entry, so no failure path can hand out
    // half a sheet.
    auto fail = [&](const std::string& where, const std::string& message) {
        error = "sprite sheet " + source + ": " + where + message;
        frames.clear();
        return false;
    };
    if (!texture) {
        return fail("", "no texture");
    }
    // These names serve formats 1 and 2 and also sheets that state no format; format 3 swaps in
    // its own set below.
    FrameKeys keys{"frame", "offset", "sourceSize", "rotated"};
    if (const Value* metadata = find(sheet, "metadata")) {
        if (metadata->getType() != Value::Type::MAP) {
            return fail("", "'metadata' is not a dictionary");
        }
        const ValueMap& meta = metadata->asValueMap();
        if (const Value* format = find(meta, "format")) {
            // A format that is not an integer becomes -1 and is refused as unsupported, even if it
            // is the string "3".
            int number = format->getType() == Value::Type::INTEGER ? format->asInt() : -1;
            if (number == 3) {
                keys = {"textureRect", "spriteOffset", "spriteSourceSize", "textureRotated"};
            } else if (number != 1 && number != 2) {
                return fail("", "metadata 'format' " + format->asString() +
                                    " is not supported (1, 2 or 3)");
            }
        }
        float size[2];
        // Only the form of the stated size is checked. The bounds test below goes by the loaded
        // texture's real dimensions.
        if (const Value* sizeValue = find(meta, "size");
            sizeValue && !readPoint(*sizeValue, size)) {
            return fail("", "metadata 'size' is not of the form {w,h}");
        }
    }
    const Value* framesValue = find(sheet, "frames");
    if (!framesValue || framesValue->getType() != Value::Type::MAP) {
        return fail("", "no 'frames' dictionary");
    }
    const float textureWidth = static_cast<float>(texture->getPixelsWide());
    const float textureHeight = static_cast<float>(texture->getPixelsHigh());
    const ValueMap& entries = framesValue->asValueMap();
    frames.reserve(entries.size());
    for (const auto& [name, entryValue] : entries) {
        const std::string where = "frame '" + name + "': ";
        if (entryValue.getType() != Value::Type::MAP) {
            return fail(where, "not a dictionary");
        }
        const ValueMap& entry = entryValue.asValueMap();
        float rect[4];
        const Value* frameValue = find(entry, keys.frame);
        if (!frameValue) {
            return fail(where, std::string("no '") + keys.frame + "'");
        }
        if (!readRect(*frameValue, rect)) {
            return fail(where,
                        std::string("'") + keys.frame + "' is not of the form {{x,y},{w,h}}");
        }
        if (rect[2] < 0 || rect[3] < 0) {
            return fail(where, "negative size");
        }
        // Stays false when the sheet has no such key. It has to be read before the bounds test,
        // which depends on it.
        bool rotated = false;
        if (const Value* rotatedValue = find(entry, keys.rotated);
            rotatedValue && !readFlag(*rotatedValue, rotated)) {
            return fail(where, std::string("'") + keys.rotated + "' is not a boolean");
        }
        // A rotated picture lies turned in the sheet: as wide as it is high.
        float occupiedWidth = rotated ? rect[3] : rect[2];
        float occupiedHeight = rotated ? rect[2] : rect[3];
        // The rectangle states the size of the upright picture. On a 120x64 texture
        // {{100,0},{30,20}} fits when rotated, as 100 + 20 is 120, but not upright, where 100 + 30
        // is 130. Touching the edge is allowed.
        if (rect[0] < 0 || rect[1] < 0 || rect[0] + occupiedWidth > textureWidth ||
            rect[1] + occupiedHeight > textureHeight) {
            return fail(where, "lies outside its " + std::to_string(texture->getPixelsWide()) +
                                   "x" + std::to_string(texture->getPixelsHigh()) + " picture");
        }
        // Without a stated source size the picture counts as untrimmed, as large as its rectangle.
        float sourceSize[2] = {rect[2], rect[3]};
        if (const Value* sizeValue = find(entry, keys.sourceSize)) {
            if (!readPoint(*sizeValue, sourceSize)) {
                return fail(where,
                            std::string("'") + keys.sourceSize + "' is not of the form {w,h}");
            }
            if (sourceSize[0] < 0 || sourceSize[1] < 0) {
                return fail(where, std::string("'") + keys.sourceSize + "' is negative");
            }
        }
        float offset[2] = {0, 0};
        const Value* offsetValue = find(entry, keys.offset);
        const Value* colorRectValue = find(entry, "sourceColorRect");
        // A stated offset wins over the one worked out from 'sourceColorRect', yet that rectangle
        // is still checked for its form when both are present.
        if (offsetValue) {
            if (!readPoint(*offsetValue, offset)) {
                return fail(where, std::string("'") + keys.offset + "' is not of the form {x,y}");
            }
        }
        if (colorRectValue) {
            float colorRect[4];
            if (!readRect(*colorRectValue, colorRect)) {
                return fail(where, "'sourceColorRect' is not of the form {{x,y},{w,h}}");
            }
            // The trimmed rectangle inside the untrimmed picture (y down) gives the offset
            // where the sheet states none.
            if (!offsetValue) {
                // Centre of the trimmed part minus centre of the whole, with y flipped because
                // offsets point up. For a 100x80 picture and {{10,20},{40,30}}, x is 10 + 20 - 50
                // = -20 and y is 40 - (20 + 15) = 5.
                offset[0] = colorRect[0] + colorRect[2] / 2 - sourceSize[0] / 2;
                offset[1] = sourceSize[1] / 2 - (colorRect[1] + colorRect[3] / 2);
            }
        }
        SpriteFrame* frame =
            SpriteFrame::create(texture, Rect(rect[0], rect[1], rect[2], rect[3]), rotated,
                                Vec2(offset[0], offset[1]), Size(sourceSize[0], sourceSize[1]));
        // create returns an autoreleased frame; the RefPtr in the list holds it until the caller
        // has stored it.
        frames.emplace_back(name, frame);
    }
    return true;
}

bool SpriteFrameCache::addSpriteFramesWithDictionary(const ValueMap& sheet, Texture2D* texture,
                                                     const std::string& source) {
    FrameList frames;
    std::string error;
    if (!parseSheet(sheet, texture, source, frames, error)) {
        ENGINE_ERROR("%s", error.c_str());
        return false;
    }
    // With no sheet record these frames belong to no file, so removeSpriteFramesFromFile does not
    // find them; they go by name or with removeSpriteFrames.
    addFrames(frames, nullptr);
    return true;
}

// The file is entered in loadedSheets_ only after every step has succeeded, so a failed load can
// be tried again later.
bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(plist);
    if (path.empty()) {
        ENGINE_ERROR("sprite sheet: cannot find '%s'", plist.c_str());
        return false;
    }
    // The key is the resolved path, so two names that lead to the same full path count as one
    // sheet.
    if (loadedSheets_.count(path) != 0) {
        return true;
    }
    Value root;
    std::string error;
    if (!PlistReader::parseFile(path, root, error)) {
        ENGINE_ERROR("sprite sheet %s", error.c_str());
        return false;
    }
    if (root.getType() != Value::Type::MAP) {
        ENGINE_ERROR("sprite sheet %s: the top value is not a dictionary", path.c_str());
        return false;
    }
    const ValueMap& sheet = root.asValueMap();

    // The picture's name: metadata.textureFileName, else the sheet's own name as a .png.
    std::string textureName;
    if (const Value* metadata = find(sheet, "metadata")) {
        if (const Value* name = find(metadata->asValueMap(), "textureFileName")) {
            textureName = name->asString();
        }
    }
    // For "sheets/hero.plist" this gives "hero.png". It also makes sure that the name is not
    // empty, which the front() call below relies on.
    if (textureName.empty()) {
        textureName = std::filesystem::path(path).filename().replace_extension(".png").string();
    }
    std::string texturePath;
    std::error_code ec;
    std::filesystem::path beside = std::filesystem::path(path).parent_path() / textureName;
    // A name starting with '/' skips the look beside the sheet and goes straight to the file
    // search. The error_code form makes a failing file system query count as not found instead of
    // throwing.
    if (textureName.front() != '/' && std::filesystem::is_regular_file(beside, ec)) {
        texturePath = std::filesystem::absolute(beside, ec).lexically_normal().string();
    } else {
        texturePath = FileUtils::getInstance()->fullPathForFilename(textureName);
    }
    if (texturePath.empty()) {
        ENGINE_ERROR("sprite sheet %s: cannot find its picture '%s'", path.c_str(),
                     textureName.c_str());
        return false;
    }
    // The texture cache says why a picture it cannot decode failed.
    TextureCache* textures = textures_ ? textures_() : nullptr;
    // A missing source function and one that returns null both end as a null texture, reported
    // just below.
    Texture2D* texture = textures ? textures->addImage(texturePath) : nullptr;
    if (!texture) {
        ENGINE_ERROR("sprite sheet %s: its picture '%s' did not load", path.c_str(),
                     textureName.c_str());
        return false;
    }
    FrameList frames;
    if (!parseSheet(sheet, texture, path, frames, error)) {
        ENGINE_ERROR("%s", error.c_str());
        return false;
    }
    // The entry is created even for a sheet with an empty 'frames' dictionary, which then counts
    // as loaded too.
    LoadedSheet& loaded = loadedSheets_[path];
    addFrames(frames, &loaded);
    return true;
}

void SpriteFrameCache::addFrames(FrameList& frames, LoadedSheet* sheet) {
    for (auto& [name, frame] : frames) {
        if (sheet) {
            sheet->frames.emplace_back(name, frame.get());
        }
        addSpriteFrame(frame.get(), name);
    }
}

// When the file can no longer be found, the given name itself is tried as the key, so a sheet
// whose file is gone can still be removed by its full path. A sheet that is not loaded is ignored.
void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(plist);
    auto sheet = loadedSheets_.find(path.empty() ? plist : path);
    if (sheet == loadedSheets_.end()) {
        return;
    }
    for (const auto& [name, frame] : sheet->second.frames) {
        auto it = frames_.find(name);
        // The name alone is not enough. If sheets A and B both have "hero" and B was loaded later,
        // the name now holds B's frame, and removing A must leave it in place.
        if (it != frames_.end() && it->second.get() == frame) {
            frames_.erase(it);
        }
    }
    // Done last, because the loop reads this entry's list. From here on the file can be loaded
    // afresh.
    loadedSheets_.erase(sheet);
}

// Looks up by the same key as removal: the resolved path, or the name as given when the search
// finds nothing.
bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    std::string path = FileUtils::getInstance()->fullPathForFilename(plist);
    return loadedSheets_.count(path.empty() ? plist : path) != 0;
}

// A null frame is ignored and does not remove an existing one. Forgetting the missing report means
// that a lookup is logged again if the frame is later removed.
void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame) {
        frames_[name] = frame;
        reportedMissing_.erase(name);
    }
}

// The cache keeps ownership, so a caller that holds on to the frame beyond its removal has to
// retain it.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) {
    auto it = frames_.find(name);
    if (it != frames_.end()) {
        return it->second.get();
    }
    // insert reports true only the first time a name goes in, so a lookup repeated every frame
    // does not flood the log.
    if (reportedMissing_.insert(name).second) {
        ENGINE_ERROR("sprite frame '%s' not found (is its sheet loaded?)", name.c_str());
    }
    return nullptr;
}

// The sheet it came from stays marked as loaded, so loading that file again does not bring the
// frame back until the sheet has been removed.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    frames_.erase(name);
}

// The sheet records have to go along with the frames; otherwise addSpriteFramesWithFile would take
// the files for loaded and return true without adding anything.
void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    reportedMissing_.clear();
    loadedSheets_.clear();
}

} // namespace engine
