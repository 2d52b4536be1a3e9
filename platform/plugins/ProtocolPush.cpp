#include "plugins/ProtocolPush.h"

#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"

#include <rapidjson/reader.h>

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

constexpr size_t kMaxFileBytes = 64 * 1024;

std::string idsPath() {
    return engine::FileUtils::getInstance()->getWritablePath() + ProtocolPush::kIdsFile;
}

bool isLowerHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

bool isUuidV4(const std::string& id) {
    if (id.size() != 36) {
        return false;
    }
    for (size_t i = 0; i < id.size(); ++i) {
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? id[i] != '-' : !isLowerHex(id[i])) {
            return false;
        }
    }
    return id[14] == '4' && (id[19] == '8' || id[19] == '9' || id[19] == 'a' || id[19] == 'b');
}

bool isRegistrationId(const std::string& id) {
    if (id.size() != 64) {
        return false;
    }
    for (char c : id) {
        if (!isLowerHex(c)) {
            return false;
        }
    }
    return true;
}

std::string hex(const uint8_t* bytes, size_t count) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(count * 2);
    for (size_t i = 0; i < count; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0x0F];
    }
    return text;
}

// Throws what std::random_device throws when the system has no source of randomness.
template <size_t N> std::array<uint8_t, N> randomBytes(std::random_device& source) {
    std::array<uint8_t, N> bytes{};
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
        uuid[6] = static_cast<uint8_t>((uuid[6] & 0x0F) | 0x40); // version 4
        uuid[8] = static_cast<uint8_t>((uuid[8] & 0x3F) | 0x80); // RFC 4122 variant
        std::string digits = hex(uuid.data(), uuid.size());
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

// RFC 3629: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isUtf8(const std::string& text) {
    const size_t size = text.size();
    size_t i = 0;
    while (i < size) {
        auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        size_t length = 0;
        unsigned char low = 0x80, high = 0xBF; // the range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (size - i < length) {
            return false;
        }
        auto second = static_cast<unsigned char>(text[i + 1]);
        if (second < low || second > high) {
            return false;
        }
        for (size_t k = 2; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

// Reads {"userId": S, "registrationId": S, "tags": {KEY: S, ...}} and nothing else. The reader
// runs in place and recursively, off rapidjson's internal stack (which does arithmetic on a null
// pointer at its first push, and the sanitizers stop there); this shape is at most two deep.
class RecordReader : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, RecordReader> {
public:
    explicit RecordReader(PushRecord& record) : record_(record) {}

    bool StartObject() {
        ++depth_;
        if (depth_ == 1 || (depth_ == 2 && key_ == "tags")) {
            return true;
        }
        return fail("an object where none belongs");
    }
    bool EndObject(rapidjson::SizeType) {
        --depth_;
        return true;
    }
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        key_.assign(text, length);
        return true;
    }
    bool String(const char* text, rapidjson::SizeType length, bool) {
        std::string value(text, length);
        if (!isUtf8(key_) || !isUtf8(value)) {
            return fail("a \\u escape that is half a character");
        }
        if (depth_ == 2) {
            record_.tags.emplace(key_, std::move(value));
        } else if (depth_ == 1 && key_ == "userId") {
            record_.userId = std::move(value);
        } else if (depth_ == 1 && key_ == "registrationId") {
            record_.registrationId = std::move(value);
        } else {
            return fail("a member that is not ours");
        }
        return true;
    }
    // Numbers, booleans, null, arrays.
    bool Default() { return fail("a value that is not a string"); }

    const std::string& problem() const { return problem_; }

private:
    bool fail(const char* problem) {
        problem_ = problem;
        return false;
    }

    PushRecord& record_;
    int depth_ = 0;
    std::string key_;
    std::string problem_;
};

bool parseRecord(const std::string& text, PushRecord& record, std::string& problem) {
    if (text.size() > kMaxFileBytes) {
        problem = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return false;
    }
    if (text.find('\0') != std::string::npos) {
        problem = "a NUL byte";
        return false;
    }
    // Read in place, so a copy ending in NULs: the UTF-8 check reads up to three bytes past a
    // sequence cut short by the end of the text before it fails.
    std::string buffer(text);
    buffer.append(8, '\0');
    rapidjson::InsituStringStream stream(buffer.data());
    record = PushRecord();
    RecordReader reader(record);
    rapidjson::ParseResult result =
        rapidjson::Reader()
            .Parse<rapidjson::kParseInsituFlag | rapidjson::kParseValidateEncodingFlag>(stream,
                                                                                        reader);
    if (result.IsError()) {
        problem = reader.problem().empty() ? "not JSON" : reader.problem();
        return false;
    }
    if (!isUuidV4(record.userId)) {
        problem = "no user id of the expected form";
        return false;
    }
    if (!isRegistrationId(record.registrationId)) {
        problem = "no registration id of the expected form";
        return false;
    }
    return true;
}

// A JSON string: quote, backslash and control characters escaped, the rest as it is.
void appendQuoted(std::string& json, const std::string& text) {
    static const char digits[] = "0123456789ABCDEF";
    json += '"';
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (byte < 0x20) {
            json += "\\u00";
            json += digits[byte >> 4];
            json += digits[byte & 0x0F];
        } else {
            json += c;
        }
    }
    json += '"';
}

// False when a tag is not UTF-8: written as it is, it would make the file unreadable. Written by
// hand, since rapidjson's writer keeps its levels on the stack above.
bool formatRecord(const PushRecord& record, std::string& text) {
    std::string json = "{\"userId\":";
    appendQuoted(json, record.userId);
    json += ",\"registrationId\":";
    appendQuoted(json, record.registrationId);
    json += ",\"tags\":{";
    bool first = true;
    for (const auto& [key, value] : record.tags) {
        if (!isUtf8(key) || !isUtf8(value)) {
            return false;
        }
        json += first ? "" : ",";
        first = false;
        appendQuoted(json, key);
        json += ':';
        appendQuoted(json, value);
    }
    json += "}}";
    text = std::move(json);
    return true;
}

bool saveRecord(const PushRecord& record) {
    std::string text;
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
        if (readOk && parseRecord(text, record, problem)) {
            return true;
        }
        // Kept for whoever wants to look; a fresh pair replaces it.
        std::error_code error;
        std::filesystem::rename(path, path + ".bad", error);
        engine::Log::write(engine::LogLevel::ERROR, "plugin",
                           "push: %s is not ours (%s); %s, new identifiers made", path.c_str(),
                           problem.c_str(),
                           error ? "could not move it aside" : "moved aside to .bad");
    }
    record = PushRecord();
    if (!makeIds(record)) {
        return false;
    }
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
    record.tags[key] = value;
    saveRecord(record);
}

void ProtocolPush::getIds(IdsCallback callback) {
    if (!callback) {
        return;
    }
    PushRecord record;
    if (!loadRecord(record)) {
        return;
    }
    // The service answers from its own thread; here a later frame stands in for it.
    engine::Director::getInstance()->getScheduler()->runOnMainThread(
        [callback = std::move(callback), userId = std::move(record.userId),
         registrationId = std::move(record.registrationId)] {
            callback(userId.c_str(), registrationId.c_str());
        });
}

} // namespace plugin
