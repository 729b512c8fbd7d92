/*
 * Builds the candy for the chocolate scene as a list of node rows chosen by Which_Level, hands the
 * list to the node-table builder and takes the treat, stick, coat and bands out of the result by
 * role. The later calls change the coat's picture, draw the treat without its stick and work out
 * where that stick stood. setCocoCoat and cocoStickWhenSaved read the shape globals afresh, so
 * these must keep their values after the build.
 */
#include "game/scenes/finishing/Coco_Layer_Treat.h"

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "game/core/Globals.h"
#include "game/core/mechanics/NodeTable.h"
#include "game/core/mechanics/Pictures.h"

namespace {

using T = Coco_Layer_Treat_Tables;

// A choice global outside [lo, hi] would read past a table: bring it in and say so.
int inRange(const char* name, int value, int lo, int hi) {
    if (value >= lo && value <= hi) return value;
    // The nearest end is taken: with 1..4, a value of 0 gives 1 and 7 gives 4, so s - 1 stays a
    // valid table index.
    const int fixed = value < lo ? lo : hi;
    ZV_LOG_WARN("Coco_Layer: %s is %d, outside %d..%d; using %d", name, value, lo, hi, fixed);
    return fixed;
}

// The treat's rows, made at creation from the globals; the picture names live
// here while the node-table builder reads them.
class TreatRows {
public:
    // The returned reference points into rows_ and holds only until the next add, which may move
    // the rows; callers set scale or kind at once.
    mech::NodeRow& add(const char* role, std::string pictureName, const char* parent, zv::Vec2 at, int z = 0) {
        names_.push_back(std::move(pictureName));
        mech::NodeRow row;
        row.role = role;
        row.picture = names_.back().c_str();
        row.parent = parent;
        row.at = layout::S(at.x, at.y);
        row.z = z;
        rows_.push_back(row);
        return rows_.back();
    }
    std::vector<mech::NodeRow>& rows() { return rows_; }

private:
    // A deque, since push_back leaves its strings where they are and the c_str() pointers in
    // earlier rows stay valid. A vector could move them.
    std::deque<std::string> names_;
    std::vector<mech::NodeRow> rows_;
};

void fruitPopRows(TreatRows& r) {
    r.add("treat", "Candy_cap_up.png", nullptr, {});
    r.add("flavour", mech::picture("Mode_up_flv_%d.png", Candy_1_flv), "treat", T::kFlavour, T::kFlavourZ);
    for (int k = 1; k <= 3; ++k) {
        const int fruit = Candy_1_selected_Frute[k];
        // The slot's places stay empty and later fruit does not move up: slots 3, 0, 5 give four
        // pieces in the first row and four in the third.
        if (fruit <= 0) continue;  // an empty slot of the mold
        for (const zv::Vec2& at : T::kFruitRows[k - 1])
            r.add("fruit piece", mech::picture("Cut_Glass_Frute_%d.png", fruit), "flavour", at).scale =
                mech::exact(T::kPieceScale, T::kPieceScale);
    }
    r.add("coat", "Choko_Cream_1.png", "treat", T::kCoat1);
}

void iceShapeRows(TreatRows& r) {
    const int s = inRange("Candy_2_Shape", Candy_2_Shape, 1, 4);
    r.add("treat", mech::picture("Stick_%d.png", s), nullptr, {});
    r.add("ice shape", mech::picture("Ice_Shape_Change_%d.png", s), "treat", T::kIceShape[s - 1]);
    r.add("coat", mech::picture("Choko_Cream_level_2_%d_%d.png", s, 1), "treat", T::kCoat2[s - 1]);
}

void layeredMoldRows(TreatRows& r) {
    const int s = inRange("Candy_3_Shape", Candy_3_Shape, 1, 3);
    r.add("treat", mech::picture("mold_back_1_%d.png", s), nullptr, {});
    r.add("stick", mech::picture("Level_3_Stick_%d.png", Candy_3_Stick), "treat", T::kStick[s - 1]);
    // Added 3, 2, 1 so band 1 is drawn on top: three stacked layers.
    static constexpr const char* kBand[] = {"band 1", "band 2", "band 3"};
    for (int k = 3; k >= 1; --k)
        r.add(kBand[k - 1], mech::picture("Progress_Flv_%d_%d_1.png", s, Candy_3_flv[k]), "treat", T::kBands[s - 1])
            .kind = mech::NodeKind::BarUp;
    for (const zv::Vec2& at : T::kFruitOnBand[s - 1])
        r.add("fruit piece", mech::picture("Cut_Glass_Frute_%d.png", Candy_1_selected_Frute[1]), "band 1", at,
              T::kToppingZ)
            .scale = mech::exact(T::kPieceScale, T::kPieceScale);
    const int flower = inRange("Flover_Slecet_int", Flover_Slecet_int, 1, 10);
    // Flower 8 has count 2 and takes the first two points, with pictures 8_1 and 8_2. No count is
    // above 8, the length of a row, so j - 1 stays inside it.
    for (int j = 1; j <= T::kFlowerCount[flower - 1]; ++j)
        r.add("flower", mech::picture("flower_main_%d_%d.png", flower, j), "band 2", T::kFlowersOnBand[s - 1][j - 1],
              T::kToppingZ)
            .scale = mech::exact(T::kFlowerScale, T::kFlowerScale);
    for (const zv::Vec2& at : T::kCandiesOnBand[s - 1])
        r.add("candy", mech::picture("Decoration_Use_item_1_%d.png", Candy_3_Candy), "band 3", at, T::kToppingZ)
            .scale = mech::exact(T::kCandyScale, T::kCandyScale);
    r.add("coat", mech::picture("Choko_Cream_level_3_%d_%d.png", s, 1), "treat", T::kCoat3[s - 1]);
}

}  // namespace

int cocoTreatRecipe(int whichLevel) { return whichLevel == 2 || whichLevel == 3 ? whichLevel : 1; }

CocoDip cocoDipFor(int whichLevel) {
    switch (cocoTreatRecipe(whichLevel)) {
        case 2: return {180, 550, 0};
        // cocoStickWhenSaved relies on this final 180 when it subtracts the stick's offset; change
        // both together.
        case 3: return {0, 550, 180};
        default: return {180, 526, 0};
    }
}

CocoTreat buildCocoTreat(zv::Node* layer, int whichLevel, const layout::Pos& at) {
    TreatRows rows;
    switch (cocoTreatRecipe(whichLevel)) {
        case 2: iceShapeRows(rows); break;
        case 3: layeredMoldRows(rows); break;
        default: fruitPopRows(rows); break;
    }
    // Each list starts with the treat, so this places the whole candy; the other rows are relative
    // to their parents. The rows borrow names held in `rows`, which must live until buildNodes
    // returns.
    rows.rows().front().at = at;
    const mech::NodeSet nodes = mech::buildNodes(layer, rows.rows());

    CocoTreat t;
    t.treat = nodes.sprite("treat");
    t.coat = nodes.sprite("coat");
    const int recipe = cocoTreatRecipe(whichLevel);
    // The fruit pop and the ice shape come in upside down, the mold upright
    // with its coat turned.
    if (t.treat && recipe != 3) t.treat->setRotation(T::kTreatTurned);
    if (t.coat && recipe == 3) t.coat->setRotation(T::kCoat3Rotation);
    if (recipe == 3) t.bands = {nodes.bar("band 1"), nodes.bar("band 2"), nodes.bar("band 3")};
    t.stick = recipe == 3 ? nodes.sprite("stick") : t.treat;
    // The three bands share one place and band 1 is on top, so fills of 33, 66 and 100 leave a
    // third of each in view. Recipes 1 and 2 have no bands, hence the null test.
    for (int k = 0; k < 3; ++k)
        if (t.bands[k]) t.bands[k]->setPercentage(T::kBandShown[k]);
    if (t.coat) t.coat->setOpacity(0);
    return t;
}

// Changes only the picture; the place, turn and opacity set by buildCocoTreat remain. The shape is
// clamped as in the build, so the coat still fits the treat.
void setCocoCoat(zv::Sprite* coat, int whichLevel, int chocolate) {
    if (!coat) return;
    switch (cocoTreatRecipe(whichLevel)) {
        case 2:
            coat->setTexture(mech::picture("Choko_Cream_level_2_%d_%d.png",
                                           inRange("Candy_2_Shape", Candy_2_Shape, 1, 4), chocolate));
            break;
        case 3:
            coat->setTexture(mech::picture("Choko_Cream_level_3_%d_%d.png",
                                           inRange("Candy_3_Shape", Candy_3_Shape, 1, 3), chocolate));
            break;
        default: coat->setTexture(mech::picture("Choko_Cream_%d.png", chocolate)); break;
    }
}

void drawTreatWithoutStick(zv::RenderTexture* target, const CocoTreat& t) {
    if (!target || !t.treat) return;
    // A separate stick is hidden just for the drawing and then gets back the visibility it had, so
    // the scene on the screen does not change.
    if (t.stick && t.stick != t.treat) {
        const bool shown = t.stick->isVisible();
        t.stick->setVisible(false);
        target->drawNodeAsOnScreen(t.treat);
        t.stick->setVisible(shown);
        return;
    }
    // The stick is the treat's own picture: its children alone, in the order
    // they are drawn (those behind it first).
    std::vector<zv::Node*> children(t.treat->getChildren().begin(), t.treat->getChildren().end());
    // A copy is sorted, so the treat's own child list keeps its order. The stable sort keeps
    // children of equal z in the order they were added.
    std::stable_sort(children.begin(), children.end(),
                     [](const zv::Node* a, const zv::Node* b) { return a->getLocalZOrder() < b->getLocalZOrder(); });
    for (zv::Node* child : children) target->drawNodeAsOnScreen(child);
}

zv::Vec2 cocoStickWhenSaved(int whichLevel) {
    const zv::Vec2 held = layout::L(312, 800).point();
    if (cocoTreatRecipe(whichLevel) != 3) return held;  // the stick is the treat, upright
    // Recipe 4: the stick is a child of the mold, which ends turned 180 degrees.
    const int s = inRange("Candy_3_Shape", Candy_3_Shape, 1, 3);
    const zv::Sprite* mold = zv::Sprite::create(mech::picture("mold_back_1_%d.png", s));
    const zv::Size size = mold->getContentSize();
    // Child places count from the mold's corner, so half its size is taken off to get the offset
    // from its middle. The half turn reverses that offset, hence the minus below: for shape 1 in a
    // mold of 340 by 400 it is (1, 224), and at scale 1 the stick's middle is at held.y - 224.
    const zv::Vec2 inMold = T::kStick[s - 1] - zv::Vec2(size.width * 0.5f, size.height * 0.5f);
    return held - zv::Vec2(inMold.x * layout::sx(), inMold.y * layout::sy());
}
