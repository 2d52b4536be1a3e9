// Layout files are written with nlohmann-json's ordered_json: objects keep their keys in
// insertion order, so the same art always gives the same bytes. Numbers keep the form they had
// in the files this tool has always written (a whole number is written as an integer, which the
// format's integer keys require).
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace art {

using Json = nlohmann::ordered_json;

// [x, y] and [r, g, b], the shapes layouts use most.
Json numberPair(double x, double y);
Json rgb(int r, int g, int b);

// The text of a document: indented, numbers in their shortest exact form, a whole number
// without a fraction, never "-0"; ends with a line break. Throws std::logic_error for a number
// that is not finite.
std::string jsonText(const Json& document);

} // namespace art
