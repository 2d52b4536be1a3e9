// "InfoNode.csb": the notification overlay every screen carries: three question panels and the
// toast, all on one timeline whose frame ranges the game plays by number.
#include "panels/PanelLayouts.h"

#include "fonts/FontNames.h"
#include "panels/PanelArt.h"
#include "panels/PanelMotion.h"

namespace art::panels {

namespace {

struct QuestionPanel {
    const char* name;
    const char* board;
    ButtonPictures ok, cancel;
    // Frames: starts entering, has landed, starts leaving, gone (hidden from then on).
    int enter, settle, leave, gone;
};

void addQuestionPanel(Layout& layout, const QuestionPanel& q) {
    const double okX = geo::kNoticeX + 190, cancelX = geo::kNoticeX - 190;
    const double buttonY = geo::kNoticeY + geo::kNoticeH / 2.0 - 440;
    // The pieces start off screen: a panel is only on screen inside its own frame ranges.
    const double offY = 1100;
    LayoutNode panelNode = node(q.name);
    panelNode.size(1920, 1080).visible(false);
    panelNode.add(panel("backdrop", 1920, 1080)
                      .anchor(0, 0)
                      .set("colour", rgb(8, 12, 28))
                      .set("colourOpacity", 190)
                      .opacity(0));
    panelNode.add(sprite("board", q.board).pos(geo::kNoticeX, geo::kNoticeY + offY));
    panelNode.add(buttonNode("cancel_button", q.cancel).pos(cancelX, buttonY + offY));
    panelNode.add(buttonNode("ok_button", q.ok).pos(okX, buttonY + offY));
    layout.root().add(std::move(panelNode));

    const std::string path = q.name;
    if (q.enter == 0)
        layout.track(path, "visible", {{0, true}, {q.gone + 5, false}});
    else
        layout.track(path, "visible", {{0, false}, {q.enter, true}, {q.gone + 5, false}});
    layout.track(path + "/backdrop", "opacity",
                 fadeThrough(q.enter, q.leave + (q.gone - q.leave) / 2, 14));
    layout.track(path + "/board", "position",
                 slideThrough(geo::kNoticeX, geo::kNoticeY, q.enter, q.settle, q.leave, q.gone));
    // The buttons travel with the board, as one card.
    layout.track(path + "/cancel_button", "position",
                 slideThrough(cancelX, buttonY, q.enter, q.settle, q.leave, q.gone));
    layout.track(path + "/ok_button", "position",
                 slideThrough(okX, buttonY, q.enter, q.settle, q.leave, q.gone));
}

void addToast(Layout& layout) {
    LayoutNode toast = node("notification_panel");
    toast.pos(960, 560).visible(false);
    toast.add(sprite("ribbon", pic::kToast));
    toast.add(label("notify_text", "", fonts::kButton).pos(0, 0));
    toast.add(sprite("goldenstar", pic::kStar).pos(0, 96).scale(0.7));
    layout.root().add(std::move(toast));

    // Pops in at 210, holds (readable through 330, where the short toast stops), fades by 372,
    // hidden at 380.
    layout.track("notification_panel", "visible", {{0, false}, {210, true}, {380, false}});
    layout.track(
        "notification_panel", "scale",
        {{210, 0.3, "out"}, {222, 1.1, "inOut"}, {232, 1.0}, {345, 1.0, "in"}, {372, 0.7}});
    layout.track("notification_panel", "opacity", {{210, 0}, {220, 255}, {345, 255}, {372, 0}});
    layout.track("notification_panel/goldenstar", "rotation", {{210, -40.0, "out"}, {240, 0.0}});
    layout.track("notification_panel/goldenstar", "scale",
                 {{210, 0.0}, {218, 0.0, "out"}, {230, 0.85, "inOut"}, {240, 0.7}});
}

} // namespace

void makeInfoNode(Output& out) {
    Layout layout("root", 485);
    layout.root().size(1920, 1080);
    const QuestionPanel panels[] = {
        {"coin_notification_panel", pic::kCoinBoard, btn::store(), btn::later(), 0, 45, 55, 100},
        {"rate_notification_panel", pic::kRateBoard, btn::rate(), btn::later(), 105, 150, 160, 205},
        {"grenade_notification_panel", pic::kGrenadeBoard, btn::store(), btn::later(), 380, 425,
         435, 480},
    };
    for (const auto& q : panels)
        addQuestionPanel(layout, q);
    addToast(layout);
    out.layout("InfoNode.csb", layout);
}

} // namespace art::panels
