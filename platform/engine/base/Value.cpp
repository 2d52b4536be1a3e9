/*
 * Converts a held value into the type a caller asks for. asDouble() is the hub: asFloat() goes
 * through it, as does asInt() for anything but integers and strings. The const list and map
 * accessors leave the value alone, while the non-const ones may replace what it holds.
 */
#include "engine/base/Value.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

const Value Value::Null;

Value::Value(ValueVector v) : data_(std::move(v)) {}
Value::Value(ValueMap v) : data_(std::move(v)) {}

bool Value::asBool() const {
    switch (getType()) {
    case Type::BOOLEAN:
        return std::get<bool>(data_);
    case Type::INTEGER:
        return std::get<int>(data_) != 0;
    case Type::FLOAT:
        return std::get<float>(data_) != 0;
    case Type::DOUBLE:
        return std::get<double>(data_) != 0;
    case Type::STRING: {
        const std::string& s = std::get<std::string>(data_);
        // "true" needs its own test because atof() reads it as 0. Other strings count by their
        // number: "2" is true, "0.0" and "yes" are false.
        return s == "true" || (s != "false" && s != "0" && !s.empty() && std::atof(s.c_str()) != 0);
    }
    default:
        return false;
    }
}

double Value::asDouble() const {
    switch (getType()) {
    case Type::BOOLEAN:
        return std::get<bool>(data_) ? 1 : 0;
    case Type::INTEGER:
        return std::get<int>(data_);
    case Type::FLOAT:
        return std::get<float>(data_);
    case Type::DOUBLE:
        return std::get<double>(data_);
    case Type::STRING:
        return std::strtod(std::get<std::string>(data_).c_str(), nullptr);
    default:
        return 0;
    }
}

int Value::asInt() const {
    if (getType() == Type::INTEGER) {
        return std::get<int>(data_);
    }
    if (getType() == Type::STRING) {
        // Parsing stops at the first character that does not fit, so "12px" gives 12 and "3.9"
        // gives 3.
        return static_cast<int>(std::strtol(std::get<std::string>(data_).c_str(), nullptr, 10));
    }
    return static_cast<int>(asDouble());
}

float Value::asFloat() const {
    return static_cast<float>(asDouble());
}

std::string Value::asString() const {
    char buffer[64];
    switch (getType()) {
    case Type::STRING:
        return std::get<std::string>(data_);
    case Type::BOOLEAN:
        return std::get<bool>(data_) ? "true" : "false";
    case Type::INTEGER:
        return std::to_string(std::get<int>(data_));
    case Type::FLOAT:
        std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(std::get<float>(data_)));
        return buffer;
    case Type::DOUBLE:
        // 17 significant digits let a double survive being printed and parsed back; 0.1 prints as
        // 0.10000000000000001.
        std::snprintf(buffer, sizeof buffer, "%.17g", std::get<double>(data_));
        return buffer;
    default:
        return "";
    }
}

const ValueVector& Value::asValueVector() const {
    static const ValueVector empty;
    const auto* v = std::get_if<ValueVector>(&data_);
    return v ? *v : empty;
}

const ValueMap& Value::asValueMap() const {
    static const ValueMap empty;
    const auto* m = std::get_if<ValueMap>(&data_);
    return m ? *m : empty;
}

// Anything but a list is replaced by an empty one, so the old content is lost.
ValueVector& Value::asValueVector() {
    if (getType() != Type::VECTOR) {
        data_ = ValueVector{};
    }
    return std::get<ValueVector>(data_);
}

ValueMap& Value::asValueMap() {
    if (getType() != Type::MAP) {
        data_ = ValueMap{};
    }
    return std::get<ValueMap>(data_);
}

// Types must match as well as contents: the int 1 and the double 1.0 are unequal.
bool Value::operator==(const Value& other) const {
    return data_ == other.data_;
}

} // namespace engine
