/*
 * Builds a layer holding a translucent bar and a wrapped label, and queues the actions that time
 * it out, so the caller has only to add it to a scene.
 */
#include "desktop/NoticeLayer.h"

#include "desktop/HouseAdLayer.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"

namespace desktop {

using namespace engine;

NoticeLayer* NoticeLayer::create(const std::string& text) {
    auto* layer = new NoticeLayer();
    layer->init();
    layer->text_ = text;
    const Size size = layer->getContentSize();
    LayerColor* bar = LayerColor::create({20, 20, 30, 210}, size.width * 0.6f, 120);
    bar->setPosition(size.width * 0.2f, 90);
    layer->addChild(bar);
    // Wrapping at 0.55 of the width leaves a margin inside the bar's 0.6.
    Label* label = Label::createWithBMFont(HouseAdLayer::kFont, text, TextHAlignment::CENTER,
                                           static_cast<int>(size.width * 0.55f));
    // The bar's mid-height: 90 + 120 / 2 = 150.
    label->setPosition(size.width / 2, 150);
    layer->addChild(label);
    layer->runAction(Sequence::create(
        {DelayTime::create(kSeconds), FadeOut::create(0.3f), RemoveSelf::create()}));
    return autoreleased(layer);
}

} // namespace desktop
