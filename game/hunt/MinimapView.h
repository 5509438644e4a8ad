#pragma once
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/TerrainRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

// The minimap: a north-up picture of the ground (+X to the right, +Z up), made once at start from
// the terrain's heights and its lake, with the level's live target animals as dots and
// the player as an arrow turned with the view. Everything moves by the images' anchors, so the
// map fits whatever rectangle the scene gives it.
class MinimapView : public hunt::Component {
    HUNT_COMPONENT(MinimapView)
public:
    hunt::Ref<hunt::TerrainRenderer> Ground;
    float Span = 240;     // metres the map is across, centred on the ground's centre
    int Resolution = 96;  // pixels of the map's picture a side
    hunt::Ref<hunt::Image> MapImage;
    hunt::Ref<hunt::Image> PlayerArrow;
    std::vector<hunt::Ref<hunt::Image>> Dots;  // one a live animal, the rest hidden
    int Heading = 0;                           // code: the arrow's turn, degrees clockwise from up

    void start() override;
    void lateUpdate() override;
    static void describe(hunt::TypeBuilder<MinimapView>& t);

    // Where a world point lies on the map: (0, 0) its top-left, (1, 1) its bottom-right (outside
    // for points beyond it).
    hunt::Vector2 mapPoint(hunt::Vector3 world) const;

private:
    static constexpr int kHeadings = 36;  // the arrow's turns, 10 degrees apart
    void makeMap();
    void makeArrows();
    static void place(hunt::Image& image, hunt::Vector2 at);

    hunt::Vector2 centre_;
    std::unique_ptr<hunt::Sprite> map_;
    std::vector<std::unique_ptr<hunt::Sprite>> arrows_;
};
