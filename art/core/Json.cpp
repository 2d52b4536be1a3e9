#include "core/Json.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace art {

namespace {

// A number as the layout files have always had it: the shortest text that reads back exactly,
// so a whole number is an integer to the reader.
Json numberOf(double value) {
    if (!std::isfinite(value))
        throw std::logic_error("Json: a number that is not finite");
    if (value == 0)
        return 0; // no "-0"
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    const std::string_view shortest(buffer, static_cast<size_t>(result.ptr - buffer));
    if (shortest.find_first_of(".e") == std::string_view::npos && std::fabs(value) < 9e18)
        return static_cast<std::int64_t>(value);
    return value;
}

// Every floating-point number of the document in that form.
void normalise(Json& value) {
    if (value.is_number_float()) {
        value = numberOf(value.get<double>());
    } else if (value.is_structured()) {
        for (Json& item : value)
            normalise(item);
    }
}

} // namespace

Json numberPair(double x, double y) {
    return Json::array({x, y});
}

Json rgb(int r, int g, int b) {
    return Json::array({r, g, b});
}

std::string jsonText(const Json& document) {
    Json copy = document;
    normalise(copy);
    return copy.dump(1) + '\n';
}

} // namespace art
