// A small JSON value for writing layout files: objects keep their keys in insertion order and
// numbers print in their shortest exact form, so the same art always gives the same bytes.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace art {

class Json {
public:
    enum class Kind { Null, Bool, Number, String, Array, Object };

    Json() = default;
    Json(bool value) : kind_(Kind::Bool), bool_(value) {}
    Json(int value) : kind_(Kind::Number), number_(value) {}
    Json(double value) : kind_(Kind::Number), number_(value) {}
    Json(const char* value) : kind_(Kind::String), string_(value) {}
    Json(std::string value) : kind_(Kind::String), string_(std::move(value)) {}

    static Json array(std::initializer_list<Json> items = {});
    static Json object();
    // [x, y] and [r, g, b], the shapes layouts use most.
    static Json pair(double x, double y) { return array({x, y}); }
    static Json rgb(int r, int g, int b) { return array({r, g, b}); }

    Kind kind() const { return kind_; }
    // Object: sets (or replaces) a member and returns *this for chaining.
    Json& set(const std::string& key, Json value);
    // Object: the member's value, or null when absent.
    Json* find(const std::string& key);
    const Json* find(const std::string& key) const;
    // Array: appends and returns the appended element.
    Json& push(Json value);
    std::vector<Json>& items() { return items_; }
    const std::vector<Json>& items() const { return items_; }
    const std::vector<std::pair<std::string, Json>>& members() const { return members_; }
    const std::string& string() const { return string_; }
    double number() const { return number_; }

    std::string dump(int indent = 2) const;

private:
    void dumpTo(std::string& out, int indent, int depth) const;

    Kind kind_ = Kind::Null;
    bool bool_ = false;
    double number_ = 0;
    std::string string_;
    std::vector<Json> items_;                           // array elements
    std::vector<std::pair<std::string, Json>> members_; // object members, in insertion order
};

} // namespace art
