/*
 * Builds a Text from a string and a font name, leaving the font size at 0 so that the scale stays
 * 1.
 */
#include "engine/ui/TextBMFont.h"

namespace engine::ui {

TextBMFont* TextBMFont::create() {
    auto* text = new TextBMFont();
    if (text->init()) {
        return autoreleased(text);
    }
    delete text;
    return nullptr;
}

TextBMFont* TextBMFont::create(const std::string& text, const std::string& fntFile) {
    TextBMFont* widget = create();
    if (widget) {
        widget->setString(text);
        widget->setFntFile(fntFile);
    }
    return widget;
}

} // namespace engine::ui
