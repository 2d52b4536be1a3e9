// A dynamically typed value as read from property lists, layouts and host messages:
// null, bool, int, float, double, string, a list of values or a string-keyed map of values.
#pragma once

#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::unordered_map<std::string, Value>;

class Value {
public:
    enum class Type { NONE, BOOLEAN, INTEGER, FLOAT, DOUBLE, STRING, VECTOR, MAP };

    Value() = default;
    Value(bool v) : data_(v) {}
    Value(int v) : data_(v) {}
    Value(float v) : data_(v) {}
    Value(double v) : data_(v) {}
    Value(const char* v) : data_(std::string(v)) {}
    Value(std::string v) : data_(std::move(v)) {}
    Value(ValueVector v);
    Value(ValueMap v);

    Type getType() const { return static_cast<Type>(data_.index()); }
    bool isNull() const { return getType() == Type::NONE; }

    // Conversions never fail: numbers convert between each other, strings are parsed as numbers
    // ("true"/"false" and "1"/"0" as booleans), anything else gives 0, false or "".
    bool asBool() const;
    int asInt() const;
    float asFloat() const;
    double asDouble() const;
    std::string asString() const;
    // The list or map held, or an empty one when the value is of another type.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    ValueVector& asValueVector();
    ValueMap& asValueMap();

    bool operator==(const Value& other) const;

    static const Value Null;

private:
    std::variant<std::monostate, bool, int, float, double, std::string, std::vector<Value>,
                 std::unordered_map<std::string, Value>>
        data_;
};

} // namespace engine
