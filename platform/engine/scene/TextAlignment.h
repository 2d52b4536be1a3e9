// How a label places its lines: horizontally within the text block (each line on its own) and
// vertically within the label's dimensions.
#pragma once

namespace engine {

enum class TextHAlignment { LEFT, CENTER, RIGHT };

enum class TextVAlignment { TOP, CENTER, BOTTOM };

} // namespace engine
