/*
 * Checks the dictionary of a particle file and turns it into a ParticleConfig. parse() fills a
 * local copy key by key through KeyReader, which converts and range-checks the numbers and words
 * the errors. The first bad key ends the parse with one error line. Order matters in two places:
 * the finish colour starts as a copy of the start colour, and the default emission rate is worked
 * out from the particle count and life read before it.
 */
#include "engine/fx/ParticleConfig.h"

#include <charconv>
#include <cmath>

namespace engine {

namespace {

// Larger magnitudes are no effect anyone designed, and they would overflow the simulation.
constexpr double kLargest = 1e6;

// Reads single keys into fields that already hold their defaults. It keeps references to the map,
// source and error of its caller, so it must not outlive the parse() call that made it.
class KeyReader {
public:
    KeyReader(const ValueMap& map, const std::string& source, std::string& error)
        : map_(map), source_(source), error_(error) {}

    bool has(const char* key) const { return map_.count(key) != 0; }

    // Numbers may be written as <real>, <integer> or a numeric <string>.
    bool number(const char* key, float& out) {
        auto it = map_.find(key);
        if (it == map_.end()) {
            // A missing key is no error: out keeps the default it came with.
            return true;
        }
        double value = 0;
        const Value& item = it->second;
        switch (item.getType()) {
        case Value::Type::INTEGER:
        case Value::Type::FLOAT:
        case Value::Type::DOUBLE:
            value = item.asDouble();
            break;
        case Value::Type::STRING: {
            std::string text = item.asString();
            const char* begin = text.data();
            const char* end = text.data() + text.size();
            // from_chars takes a minus sign but no plus, so the plus is stepped over: "+5" reads
            // as 5, while "+" alone leaves nothing and is refused below.
            if (begin != end && *begin == '+') {
                ++begin;
            }
            auto [stop, ec] = std::from_chars(begin, end, value);
            // The whole text must be used up, so "12px" fails although 12 was read.
            if (ec != std::errc() || stop != end || begin == end) {
                return fail(key, "is not a number");
            }
            break;
        }
        default:
            return fail(key, "is not a number");
        }
        // from_chars accepts "inf" and "nan", so they are caught here. The limit also keeps the
        // narrowing to float, and the conversion to int in whole(), within range.
        if (!std::isfinite(value) || std::fabs(value) > kLargest) {
            return fail(key, "is out of range");
        }
        out = static_cast<float>(value);
        return true;
    }

    bool whole(const char* key, int& out) {
        // Seeded with the current value so that a missing key gives it back unchanged. Going
        // through float loses nothing for whole numbers up to the limit of 1e6, since float holds
        // them exactly up to 16777216.
        float value = static_cast<float>(out);
        if (!number(key, value)) {
            return false;
        }
        if (value != std::floor(value)) {
            return fail(key, "is not a whole number");
        }
        out = static_cast<int>(value);
        return true;
    }

    // Returns false so that a caller can report and leave in one statement. The line reads like:
    // boom.plist: 'maxParticles' is missing.
    bool fail(const char* key, const std::string& message) {
        error_ = source_ + ": '" + key + "' " + message;
        return false;
    }

private:
    const ValueMap& map_;
    const std::string& source_;
    std::string& error_;
};

} // namespace

bool ParticleConfig::parse(const ValueMap& map, const std::string& source, ParticleConfig& out,
                           std::string& error) {
    // Filled here and moved to out only at the very end, so a failure halfway leaves the caller's
    // settings as they were.
    ParticleConfig c;
    KeyReader keys(map, source, error);

    // A file without emitterType counts as a gravity emitter.
    int emitterType = 0;
    if (!keys.whole("emitterType", emitterType)) {
        return false;
    }
    if (emitterType == 1) {
        return keys.fail("emitterType", "1 (radius emitter) is not supported; use 0 (gravity)");
    }
    if (emitterType != 0) {
        return keys.fail("emitterType", std::to_string(emitterType) + " is unknown; use 0");
    }

    if (!keys.has("maxParticles")) {
        return keys.fail("maxParticles", "is missing");
    }
    if (!keys.whole("maxParticles", c.maxParticles)) {
        return false;
    }
    // The count sizes the particle array of a system, so it is bounded before anything uses it.
    if (c.maxParticles < 1 || c.maxParticles > kMaxParticles) {
        return keys.fail("maxParticles", "must lie in 1.." + std::to_string(kMaxParticles));
    }

    struct NumberKey {
        const char* key;
        float* field;
    };
    // Two variances are accepted under two spellings. The table is read in order, so when a file
    // has both, the longer spelling wins. Values are limited in size only: a life of 0 or a colour
    // of 3 passes, and ParticleSystem deals with them when a particle is born.
    const NumberKey numbers[] = {
        {"duration", &c.duration},
        {"particleLifespan", &c.life},
        {"particleLifespanVariance", &c.lifeVariance},
        {"speed", &c.speed},
        {"speedVariance", &c.speedVariance},
        {"angle", &c.angle},
        {"angleVariance", &c.angleVariance},
        {"gravityx", &c.gravity.x},
        {"gravityy", &c.gravity.y},
        {"radialAcceleration", &c.radialAcceleration},
        {"radialAccelVariance", &c.radialAccelerationVariance},
        {"radialAccelerationVariance", &c.radialAccelerationVariance},
        {"tangentialAcceleration", &c.tangentialAcceleration},
        {"tangentialAccelVariance", &c.tangentialAccelerationVariance},
        {"tangentialAccelerationVariance", &c.tangentialAccelerationVariance},
        {"startParticleSize", &c.startSize},
        {"startParticleSizeVariance", &c.startSizeVariance},
        {"finishParticleSize", &c.finishSize},
        {"finishParticleSizeVariance", &c.finishSizeVariance},
        {"rotationStart", &c.rotationStart},
        {"rotationStartVariance", &c.rotationStartVariance},
        {"rotationEnd", &c.rotationEnd},
        {"rotationEndVariance", &c.rotationEndVariance},
        {"startColorRed", &c.startColor.r},
        {"startColorGreen", &c.startColor.g},
        {"startColorBlue", &c.startColor.b},
        {"startColorAlpha", &c.startColor.a},
        {"startColorVarianceRed", &c.startColorVariance.r},
        {"startColorVarianceGreen", &c.startColorVariance.g},
        {"startColorVarianceBlue", &c.startColorVariance.b},
        {"startColorVarianceAlpha", &c.startColorVariance.a},
        {"finishColorVarianceRed", &c.finishColorVariance.r},
        {"finishColorVarianceGreen", &c.finishColorVariance.g},
        {"finishColorVarianceBlue", &c.finishColorVariance.b},
        {"finishColorVarianceAlpha", &c.finishColorVariance.a},
        {"sourcePositionx", &c.sourcePosition.x},
        {"sourcePositiony", &c.sourcePosition.y},
        {"sourcePositionVariancex", &c.sourcePositionVariance.x},
        {"sourcePositionVariancey", &c.sourcePositionVariance.y},
    };
    for (const NumberKey& number : numbers) {
        if (!keys.number(number.key, *number.field)) {
            return false;
        }
    }
    // Unstated finish channels keep the start colour.
    c.finishColor = c.startColor;
    // Kept apart from the first table because the copy above would overwrite these values. With a
    // start red of 0.5 and only finishColorAlpha = 0 stated, particles stay at red 0.5 and fade
    // out.
    const NumberKey finish[] = {
        {"finishColorRed", &c.finishColor.r},
        {"finishColorGreen", &c.finishColor.g},
        {"finishColorBlue", &c.finishColor.b},
        {"finishColorAlpha", &c.finishColor.a},
    };
    for (const NumberKey& number : finish) {
        if (!keys.number(number.key, *number.field)) {
            return false;
        }
    }

    // The default rate refills the pool once per average life: 100 particles living 2 seconds give
    // 50 per second. The test avoids dividing by a life of 0. A stated emissionRate then replaces
    // the default.
    c.emissionRate = c.life > 0 ? static_cast<float>(c.maxParticles) / c.life
                                : static_cast<float>(c.maxParticles);
    if (!keys.number("emissionRate", c.emissionRate)) {
        return false;
    }
    // Zero is allowed and means that nothing is emitted.
    if (c.emissionRate < 0) {
        return keys.fail("emissionRate", "is negative");
    }

    int positionType = 0;
    if (!keys.whole("positionType", positionType)) {
        return false;
    }
    if (positionType < 0 || positionType > 2) {
        return keys.fail("positionType", "must be 0 (free), 1 (relative) or 2 (grouped)");
    }
    // The range check above makes this cast land on a named enumerator.
    c.positionType = static_cast<PositionType>(positionType);

    // GL blend factors: a destination of GL_ONE adds light; anything else blends by alpha.
    int blendSource = 770, destination = 771;
    // The source factor is only checked to be a whole number; the destination alone picks the
    // blend.
    if (!keys.whole("blendFuncSource", blendSource) ||
        !keys.whole("blendFuncDestination", destination)) {
        return false;
    }
    c.blend = destination == 1 ? BlendMode::ADDITIVE : BlendMode::ALPHA;

    auto texture = map.find("textureFileName");
    if (texture != map.end()) {
        if (texture->second.getType() != Value::Type::STRING) {
            return keys.fail("textureFileName", "is not a string");
        }
        c.textureFileName = texture->second.asString();
    }
    // An embedded picture is refused only when no file is named; when both are present, the named
    // file is used.
    if (c.textureFileName.empty() && keys.has("textureImageData")) {
        return keys.fail("textureImageData",
                         "(an embedded picture) is not supported; name a file in textureFileName");
    }

    out = std::move(c);
    return true;
}

} // namespace engine
