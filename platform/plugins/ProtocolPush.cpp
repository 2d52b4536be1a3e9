/*
 * Keeps one made-up device identity and its tags in a JSON file and answers the push calls from
 * it. The record is not cached in memory: sendTag and getIds each go through loadRecord, which
 * reads the file or makes and saves a fresh pair. sendTag then changes the record and writes it
 * back whole, while getIds passes the pair to the scheduler for a later callback. parseRecord
 * accepts just the form that formatRecord and makeIds produce, so these three must change
 * together.
 */
#include "plugins/ProtocolPush.h"

#include "engine/assets/FileUtils.h"
#include "engine/base/HexText.h"
#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/base/Uuid.h"
#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <map>
#include <random>
#include <system_error>
#include <utility>

namespace plugin {

namespace {

// What the file keeps. Our own file: anything else in it means it is not ours (or damaged).
struct PushRecord {
    std::string userId;
    std::string registrationId;
    std::map<std::string, std::string> tags;
};

// Given to the JSON parser as its size limit; a longer file is refused and moved aside like one
// that is not ours.
constexpr size_t kMaxFileBytes = 64 * 1024;

std::string idsPath() {
    return engine::FileUtils::getInstance()->getWritablePath() + ProtocolPush::kIdsFile;
}

bool isRegistrationId(const std::string& id) {
    return engine::HexText::isLowerCase(id, 64);
}

std::string hex(const uint8_t* bytes, size_t count) {
    // Lower case matters: parseRecord accepts no capitals, so upper-case digits here would make a
    // saved file look foreign at the next load.
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(count * 2);
    for (size_t i = 0; i < count; ++i) {
        // High half first, so the byte 0x4B becomes "4b".
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0x0F];
    }
    return text;
}

// Throws what std::random_device throws when the system has no source of randomness.
template <size_t N> std::array<uint8_t, N> randomBytes(std::random_device& source) {
    std::array<uint8_t, N> bytes{};
    // Each draw fills four bytes, lowest first: 0x11223344 gives 44 33 22 11. Sixteen bytes take
    // four draws and 32 take eight; the second bound on j stops the last draw from running past an
    // N that is not a multiple of 4.
    for (size_t i = 0; i < N; i += 4) {
        uint32_t word = source();
        for (size_t j = 0; j < 4 && i + j < N; ++j) {
            bytes[i + j] = static_cast<uint8_t>(word >> (8 * j));
        }
    }
    return bytes;
}

bool makeIds(PushRecord& record) {
    try {
        std::random_device source;
        auto uuid = randomBytes<16>(source);
        // Keeps the low four random bits and sets the high four: 0xAB becomes 0x4B, so the third
        // group of digits starts with 4.
        uuid[6] = static_cast<uint8_t>((uuid[6] & 0x0F) | 0x40); // version 4
        // Keeps the low six bits and sets the top two to 10: 0xFF becomes 0xBF, so the fourth
        // group starts with 8, 9, a or b.
        uuid[8] = static_cast<uint8_t>((uuid[8] & 0x3F) | 0x80); // RFC 4122 variant
        std::string digits = hex(uuid.data(), uuid.size());
        // Cuts the 32 digits into groups of 8, 4, 4, 4 and 12, which with four dashes make 36
        // characters.
        record.userId = digits.substr(0, 8) + '-' + digits.substr(8, 4) + '-' +
                        digits.substr(12, 4) + '-' + digits.substr(16, 4) + '-' + digits.substr(20);
        auto registration = randomBytes<32>(source);
        record.registrationId = hex(registration.data(), registration.size());
        return true;
    } catch (const std::exception& error) {
        engine::Log::write(engine::LogLevel::ERROR, "plugin",
                           "push: no source of randomness for device identifiers (%s)",
                           error.what());
        return false;
    }
}

// On false, problem holds the reason for the log and record may be half filled, so the caller must
// reset it before use.
bool parseRecord(const std::string& text, PushRecord& record, std::string& problem) {
    record = PushRecord();
    engine::Value parsed;
    engine::JsonText::Limits limits;
    limits.maxBytes = kMaxFileBytes;
    limits.maxDepth = 2; // {"tags": {...}} at the most
    if (!engine::JsonText::parse(text, parsed, problem, limits)) {
        return false;
    }
    if (parsed.getType() != engine::Value::Type::MAP) {
        problem = "not a JSON object";
        return false;
    }
    // Exactly our members: strings, and tags as an object of strings.
    for (const auto& [key, value] : parsed.asValueMap()) {
        // A missing "tags" is accepted and leaves the map empty. A "tags" that is a string falls
        // through to the last branch and is refused there as a member that is not ours.
        if (key == "tags" && value.getType() == engine::Value::Type::MAP) {
            for (const auto& [tag, tagValue] : value.asValueMap()) {
                if (tagValue.getType() != engine::Value::Type::STRING) {
                    problem = "a tag that is not a string";
                    return false;
                }
                record.tags.emplace(tag, tagValue.asString());
            }
        } else if (value.getType() != engine::Value::Type::STRING) {
            problem = "a value that is not a string";
            return false;
        } else if (key == "userId") {
            record.userId = value.asString();
        } else if (key == "registrationId") {
            record.registrationId = value.asString();
        } else {
            problem = "a member that is not ours";
            return false;
        }
    }
    // Exactly the form makeIds writes.
    if (!engine::Uuid::isWellFormed(record.userId, {.lowerCaseOnly = true, .randomOnly = true})) {
        problem = "no user id of the expected form";
        return false;
    }
    // Checked after the loop, so a file that lacks the member fails here too, with the id still
    // empty.
    if (!isRegistrationId(record.registrationId)) {
        problem = "no registration id of the expected form";
        return false;
    }
    return true;
}

// False when a tag is not UTF-8: written as it is, it would make the file unreadable.
bool formatRecord(const PushRecord& record, std::string& text) {
    // An ordered object writes members as they are added; the tags come from a std::map, so they
    // are written sorted by key.
    nlohmann::ordered_json tags = nlohmann::ordered_json::object();
    for (const auto& [key, value] : record.tags) {
        tags[key] = value;
    }
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["userId"] = record.userId;
    json["registrationId"] = record.registrationId;
    json["tags"] = std::move(tags);
    return engine::JsonText::write(json, text);
}

bool saveRecord(const PushRecord& record) {
    std::string text;
    // Formatting comes before the write, so a tag that cannot be written leaves the stored file as
    // it was.
    if (!formatRecord(record, text)) {
        // Only a tag can be: the identifiers are hex.
        engine::Log::write(engine::LogLevel::WARN, "plugin",
                           "push: tag ignored: its key or value is not UTF-8");
        return false;
    }
    // FileUtils logs a failed write.
    return engine::FileUtils::getInstance()->writeStringToFile(text, idsPath());
}

// The stored record, or a fresh one (saved) when there is none or it is not ours; false only
// when no identifiers can be made.
bool loadRecord(PushRecord& record) {
    const std::string path = idsPath();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (files->isFileExist(path)) {
        bool readOk = false;
        std::string text = files->getStringFromFile(path, &readOk);
        std::string problem = readOk ? "" : "unreadable";
        // When the read failed, parseRecord is not called and problem keeps "unreadable" for the
        // log line below.
        if (readOk && parseRecord(text, record, problem)) {
            return true;
        }
        // Kept for whoever wants to look; a fresh pair replaces it.
        std::error_code error;
        // The error_code form reports a failed move instead of throwing, so loading goes on to a
        // fresh pair either way.
        std::filesystem::rename(path, path + ".bad", error);
        engine::Log::write(engine::LogLevel::ERROR, "plugin",
                           "push: %s is not ours (%s); %s, new identifiers made", path.c_str(),
                           problem.c_str(),
                           error ? "could not move it aside" : "moved aside to .bad");
    }
    // Clears what a failed parseRecord may have left, above all tags, which makeIds does not
    // touch.
    record = PushRecord();
    if (!makeIds(record)) {
        return false;
    }
    // The result is not needed: the pair just made serves this call even if the write fails.
    saveRecord(record);
    return true;
}

} // namespace

void ProtocolPush::init(const std::string& appId, const std::string& senderNumber,
                        NotificationHandler notificationHandler) {
    notificationHandler_ = notificationHandler;
    engine::Log::write(engine::LogLevel::DEBUG, "plugin",
                       "push: application %s, sender %s; no push service on this machine",
                       appId.c_str(), senderNumber.c_str());
}

void ProtocolPush::sendTag(const std::string& key, const std::string& value) {
    if (key.empty()) {
        engine::Log::write(engine::LogLevel::WARN, "plugin", "push: a tag with no key is ignored");
        return;
    }
    PushRecord record;
    if (!loadRecord(record)) {
        return;
    }
    // Replaces the value of a key already stored; the record was just read, so the other tags are
    // written back with it.
    record.tags[key] = value;
    saveRecord(record);
}

void ProtocolPush::getIds(IdsCallback callback) {
    if (!callback) {
        return;
    }
    // Loaded before anything is queued, so a failure ends here without an answer and the callback
    // is simply destroyed.
    PushRecord record;
    if (!loadRecord(record)) {
        return;
    }
    // The service answers from its own thread; here a later frame stands in for it.
    engine::Director::getInstance()->getScheduler()->runOnMainThread(
        [callback = std::move(callback), userId = std::move(record.userId),
         registrationId = std::move(record.registrationId)] {
            // The strings belong to this function object, which is why the pointers must not be
            // kept after the callback returns.
            callback(userId.c_str(), registrationId.c_str());
        });
}

} // namespace plugin
