// Every layout node the code looks up is where it looks (each name found with getChildByName
// under the parent it uses) and of the kind the code treats it as; the buttons the player presses
// can be pressed; the labels the code fills can draw what it writes; the level select's locks
// cover their districts and the paged views hold their pages.
#include "AssetTest.h"

#include "engine/assets/BitmapFont.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace engine;
using Kind = AssetCatalogue::Kind;

namespace {

// There is no default case, so a compiler that checks enum switches can point out a new kind;
// isKind needs the same case added.
const char* kindName(Kind kind) {
    switch (kind) {
    case Kind::NODE:
        return "node";
    case Kind::BUTTON:
        return "Button";
    case Kind::LABEL:
        return "Text or TextBMFont label";
    case Kind::PAGE_VIEW:
        return "PageView";
    case Kind::PANEL:
        return "Panel";
    }
    return "node";
}

// The casts accept derived classes as well, so a LABEL may be ui::Text or anything built on it.
// NODE accepts whatever was found.
bool isKind(Node* node, Kind kind) {
    switch (kind) {
    case Kind::NODE:
        return true;
    case Kind::BUTTON:
        return dynamic_cast<ui::Button*>(node) != nullptr;
    case Kind::LABEL:
        return dynamic_cast<ui::Text*>(node) != nullptr;
    case Kind::PAGE_VIEW:
        return dynamic_cast<ui::PageView*>(node) != nullptr;
    case Kind::PANEL:
        return dynamic_cast<ui::Panel*>(node) != nullptr;
    }
    return false;
}

// Loads the layout with the sheets the game has loaded by then, so frame pictures resolve.
class LayoutFixture : public AssetTest {
protected:
    // A failed load is recorded and null is still returned, because gtest's ASSERT macros cannot
    // be used in a function that returns a value. Callers therefore have to assert on the result
    // before using it. The mark is taken after the sheets are added, so the message quotes only
    // what the layout load logged.
    Node* load(const std::string& layout) {
        addSheets(AssetCatalogue::sheetsLoadedFor(layout));
        size_t mark = logMark();
        Node* root = LayoutLoader::createNode(layout);
        EXPECT_NE(root, nullptr) << "layout \"" << layout
                                 << "\" did not load:" << errorsSince(mark);
        return root;
    }
};

// Each a layout's name: its entries share one load.
class LayoutNodes : public LayoutFixture, public ::testing::WithParamInterface<std::string> {};
class LabelTexts : public LayoutFixture, public ::testing::WithParamInterface<std::string> {};
using LockOverlays = LayoutFixture;
// Here a case is one view, not one layout, so two views in the same layout would load it
// separately.
class PagedViews : public LayoutFixture,
                   public ::testing::WithParamInterface<AssetCatalogue::PagedView> {};

// Drawn after (so over, and hit-tested before) its sibling.
bool drawnAfter(Node* node, Node* sibling) {
    // A different z order decides alone; the position among the children breaks a tie. With equal
    // z, a lock at index 3 and a button at index 1 give true.
    if (node->getLocalZOrder() != sibling->getLocalZOrder()) {
        return node->getLocalZOrder() > sibling->getLocalZOrder();
    }
    // Only node's parent is consulted, so both nodes must be its children. One that is not would
    // be found at end() and count as the last.
    const auto& children = node->getParent()->getChildren();
    auto at = [&children](Node* child) {
        return std::find(children.begin(), children.end(), child);
    };
    return at(node) > at(sibling);
}

} // namespace

// Checks the conditions a touch depends on, from the button itself up through its ancestors. They
// are all EXPECTs, so one run reports every reason a button cannot be pressed, not just the first.
void expectPressable(ui::Button* button, const std::string& where) {
    EXPECT_TRUE(button->isEnabled()) << where << ": the player presses it, but it is disabled";
    EXPECT_TRUE(button->isTouchEnabled()) << where << ": the player presses it, but touch is off";
    // The product is zero as soon as either side is, so a button with width but no height fails
    // too.
    EXPECT_GT(button->getContentSize().width * button->getContentSize().height, 0)
        << where << ": no normal picture (\"" << button->getNormalTextureName()
        << "\"), so nothing can touch it";
    // The button itself was checked above, so the climb starts at its parent. Plain nodes have no
    // enabled state here and are passed over; only widgets can fail.
    for (Node* up = button->getParent(); up; up = up->getParent()) {
        auto* widget = dynamic_cast<ui::Widget*>(up);
        EXPECT_TRUE(!widget || widget->isEnabled())
            << where << ": inside disabled widget \"" << up->getName() << "\"";
    }
}

// Loads the layout once and checks the table entries that belong to it. A missing node is reported
// and skipped, so the remaining entries are still checked in the same run.
TEST_P(LayoutNodes, AreFoundWhereTheCodeLooksAndOfTheKindItUses) {
    Node* root = load(GetParam());
    ASSERT_NE(root, nullptr);
    for (const AssetCatalogue::LayoutNode& wanted : AssetCatalogue::layoutNodes()) {
        if (wanted.layout != GetParam()) {
            continue;
        }
        std::string where =
            "layout \"" + wanted.layout + "\", node \"" + pathText(wanted.path) + "\"";
        std::string broke;
        Node* node = find(root, wanted.path, broke);
        if (!node) {
            ADD_FAILURE() << where << ": " << broke;
            continue;
        }
        EXPECT_TRUE(isKind(node, wanted.kind)) << where << ": must be a " << kindName(wanted.kind);
        // The cast is separate from the kind check, which does not stop the test: an entry marked
        // pressed that turns out not to be a Button has already failed above and must not be
        // dereferenced as one.
        auto* button = dynamic_cast<ui::Button*>(node);
        if (wanted.pressed && button) {
            expectPressable(button, where);
        }
    }
}

// A case is named after its layout up to the first dot, so two layouts that differ only after that
// dot would clash.
INSTANTIATE_TEST_SUITE_P(Game, LayoutNodes,
                         ::testing::ValuesIn(AssetTest::layoutsIn(AssetCatalogue::layoutNodes())),
                         AssetTest::layoutParamName);

// Gathers the texts listed for a label and looks each character up in the font the layout gives
// that label. The earlier checks run in order (label, font name, font file), and a failure in one
// skips the rest for that label only, since the next step needs its result.
TEST_P(LabelTexts, HaveAFontWithAGlyphForEveryCharacterTheCodeWrites) {
    Node* root = load(GetParam());
    ASSERT_NE(root, nullptr);
    for (const AssetCatalogue::LabelTexts& label : AssetCatalogue::labelTexts()) {
        if (label.layout != GetParam()) {
            continue;
        }
        std::string where =
            "layout \"" + label.layout + "\", label \"" + pathText(label.path) + "\"";
        std::string broke;
        // A missing node and a node that is not a Text both arrive here as null. broke is empty in
        // the second case, so the message then leaves out the colon and the reason.
        auto* text = dynamic_cast<ui::Text*>(find(root, label.path, broke));
        if (!text) {
            ADD_FAILURE() << where << ": no such label" << (broke.empty() ? "" : ": ") << broke;
            continue;
        }
        if (text->getFontName().empty()) {
            ADD_FAILURE() << where << ": no font, so nothing the code writes shows";
            continue;
        }
        // Taken just before the load, so the message quotes this font's errors and not those of
        // the layout.
        size_t mark = logMark();
        std::shared_ptr<const BitmapFont> font = BitmapFont::load(text->getFontName());
        if (!font) {
            ADD_FAILURE() << where << ": font \"" << text->getFontName() << "\" does not load"
                          << errorsSince(mark);
            continue;
        }
        // missingGlyphs drops repeats only within one call, so the texts are joined first: "ab"
        // and "b" without a glyph for b report 'b' once.
        std::string everything;
        for (const std::string& written : label.texts) {
            everything += written;
        }
        std::string missing = missingGlyphs(*font, everything);
        EXPECT_TRUE(missing.empty())
            << where << ": font \"" << text->getFontName() << "\" has no glyph for " << missing
            << ", which the code writes there";
    }
}

INSTANTIATE_TEST_SUITE_P(Game, LabelTexts,
                         ::testing::ValuesIn(AssetTest::layoutsIn(AssetCatalogue::labelTexts())),
                         AssetTest::layoutParamName);

// The code scales both buttons to 0.43 and shows the lock while the district is locked: it must
// lie over the district button's middle and come after it, or a touch opens a locked district.
TEST_F(LockOverlays, CoverTheirDistrictButtonAndTakeItsTouches) {
    Node* root = load("LEVELS.csb");
    ASSERT_NE(root, nullptr);
    for (const AssetCatalogue::LockOverlay& overlay : AssetCatalogue::lockOverlays()) {
        std::string broke;
        Node* panel = find(root, overlay.panel, broke);
        // The path leads only to the panel; both buttons must be its direct children. That puts
        // their bounding boxes in the same coordinates and gives drawnAfter the shared parent it
        // needs.
        Node* lock = panel ? panel->getChildByName(overlay.lock) : nullptr;
        Node* button = panel ? panel->getChildByName(overlay.button) : nullptr;
        if (!lock || !button) {
            ADD_FAILURE() << "LEVELS.csb: no \"" << overlay.lock << "\" and \"" << overlay.button
                          << "\" side by side in \"" << pathText(overlay.panel) << "\"";
            continue;
        }
        // Both scales must be set before either box is read, as the bounding box includes the
        // scale: a button 200 wide covers 86 at 0.43.
        lock->setScale(0.43f);
        button->setScale(0.43f);
        Rect covered = button->getBoundingBox();
        EXPECT_TRUE(
            lock->getBoundingBox().containsPoint(Vec2(covered.getMidX(), covered.getMidY())))
            << "LEVELS.csb: \"" << overlay.lock << "\" does not lie over the middle of \""
            << overlay.button << "\"";
        EXPECT_TRUE(drawnAfter(lock, button))
            << "LEVELS.csb: \"" << overlay.lock << "\" comes before \"" << overlay.button
            << "\" (z or order), so it is drawn under it and the button takes the touch";
    }
}

TEST_P(PagedViews, HoldTheirPanelsAsPages) {
    const AssetCatalogue::PagedView& wanted = GetParam();
    Node* root = load(wanted.layout);
    ASSERT_NE(root, nullptr);
    // The view is looked up by name on the root itself, with no path to follow as the other tables
    // have.
    auto* view = root->getChildByName<ui::PageView*>(wanted.view);
    ASSERT_NE(view, nullptr) << wanted.layout << ": no PageView \"" << wanted.view << "\"";
    std::vector<std::string> pages;
    for (ui::Panel* page : view->getPages()) {
        pages.push_back(page->getName());
    }
    std::vector<std::string> expected = wanted.pages;
    // When the order does not matter, both lists are sorted before the comparison. A missing,
    // extra or repeated page still fails, because the names are compared one for one.
    if (!wanted.inOrder) {
        std::sort(pages.begin(), pages.end());
        std::sort(expected.begin(), expected.end());
    }
    EXPECT_EQ(pages, expected) << wanted.layout << ": the pages of \"" << wanted.view << "\"";

    // The view takes touches only inside itself, and each page is the view's size.
    Size area = view->getContentSize();
    EXPECT_GT(area.width * area.height, 0)
        << wanted.layout << ": \"" << wanted.view << "\" has no size, so none of its pages shows";
    std::string outside;
    // Stray buttons are collected over all pages, so a single failure lists them together with the
    // page and position of each.
    for (ui::Panel* page : view->getPages()) {
        walk(page, [&](Node* node) {
            if (!dynamic_cast<ui::Button*>(node)) {
                return;
            }
            Rect box = node->getBoundingBox();
            // The box is in the coordinates of the button's parent, which may be nested inside the
            // page, so its middle goes through world space into the page's own. This cancels the
            // page's offset: a page lying one view width to the right is still measured from its
            // own origin.
            Vec2 middle = page->convertToNodeSpace(
                node->getParent()->convertToWorldSpace(Vec2(box.getMidX(), box.getMidY())));
            // Points on the edge count as inside. On a view 1000 wide, a middle at x = 1000 passes
            // and one at 1010 is listed.
            if (middle.x < 0 || middle.y < 0 || middle.x > area.width || middle.y > area.height) {
                outside += "\n  \"" + node->getName() + "\" on \"" + page->getName() + "\" at (" +
                           std::to_string(int(middle.x)) + ", " + std::to_string(int(middle.y)) +
                           ")";
            }
        });
    }
    EXPECT_TRUE(outside.empty()) << wanted.layout << ": buttons outside their " << int(area.width)
                                 << "x" << int(area.height)
                                 << " page, where no touch reaches them:" << outside;
}

INSTANTIATE_TEST_SUITE_P(Game, PagedViews, ::testing::ValuesIn(AssetCatalogue::pagedViews()),
                         [](const ::testing::TestParamInfo<AssetCatalogue::PagedView>& param) {
                             // The view's name is used unchanged, without paramName, so it must be
                             // unique and hold only letters, digits and underscores, as gtest
                             // requires.
                             return param.param.view;
                         });
