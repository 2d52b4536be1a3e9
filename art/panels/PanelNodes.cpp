/*
 * Builds a button node by passing on the three picture names.
 */
#include "panels/PanelLayouts.h"

namespace art::panels {

LayoutNode buttonNode(const std::string& name, const ButtonPictures& pictures) {
    return button(name, pictures.normal, pictures.pressed, pictures.disabled);
}

} // namespace art::panels
