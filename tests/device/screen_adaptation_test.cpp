// Placing and sizing by the shape of the window: anchors, stretched backgrounds, the camera fit
// the ratio fixer and the scrolling page. (The scenes at five
// window shapes are played in tests/e2e/screen_shapes_test.cpp.)
#include <gtest/gtest.h>

#include "app/register_all_types.h"
#include "device/adaptive_page.h"
#include "device/camera_fit.h"
#include "device/screen_ratio_position_fixer.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/render_backend.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/scrollable_area.h"
#include "tests/support/harness.h"

namespace fh::test {
namespace {

// A 2:1 screen and a camera of orthographic size 4 at (1, 2): the view is 16 x 8 around it.
class Adaptation : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAllTypes();
    Screen(1600, 800);
  }
  // May be called again in the middle of a test to resize the window. The view stays 8 high and
  // its width follows the shape: 1600 x 800 gives 16, 800 x 800 gives 8.
  void Screen(int w, int h) {
    Renderer::Current().SetBackend(CreateHeadlessBackend({.width = w, .height = h}));
  }
  // Takes one or more JSON objects separated by commas. The text must not be empty, because a
  // comma already follows the camera.
  void Load(const std::string& objects) {
    auto errors = h.LoadSceneText(R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [1, 2, -10],
       "components": [{"type": "Camera", "orthographicSize": 4}]}, )" +
                                  objects + "]}");
    ASSERT_TRUE(errors.empty()) << errors.front();
  }
  Vec3 At(const char* name) { return GameObject::Find(name)->transform().position(); }
  Harness h;
};

TEST_F(Adaptation, AnchorsPlaceTheBoundsInsideTheViewByTheMarginAndKeepTheirDepth) {
  struct Case {
    const char* point;
    // For TopLeft the half view is 8 x 4 and the half box 0.5 x 1, so x is -(8 - 0.5 - 0.5) = -7
    // and y is 4 - 1 - 0.5 = 2.5. Left adds the object's own y of 3 to the camera's, and Top and
    // Bottom add its x of 5; Right is centred in height.
    Vec2 want;  // from the camera, for a 1 x 2 box with margin 0.5
  } cases[] = {
      {"TopLeft", {-7, 2.5f}},     {"TopRight", {7, 2.5f}},
      {"BottomLeft", {-7, -2.5f}}, {"BottomRight", {7, -2.5f}},
      {"CenterLeft", {-7, 0}},     {"CenterRight", {7, 0}},
      {"Left", {-7, 3}},           {"Right", {7, 0}},
      {"TopCenter", {0, 2.5f}},    {"BottomCenter", {0, -2.5f}},
      {"MiddleCenter", {0, 0}},    {"Top", {5, 2.5f}},
      {"Bottom", {5, -2.5f}},
  };
  std::string objects;
  // Each object is named after its anchor, so the loop at the end can find it by the same text.
  for (const Case& c : cases) {
    objects += std::string(objects.empty() ? "" : ", ") + R"({"name": ")" + c.point +
               R"(", "position": [5, 3, 7], "components": [{"type": "BoxCollider", "size": [1, 2, 1]},
                 {"type": "ScreenAnchor", "_type": ")" +
               c.point + R"(", "_margin": 0.5}]})";
  }
  Load(objects);
  EXPECT_EQ(At("TopLeft"), Vec3(5, 3, 7)) << "placed only 0.01 s after it is enabled";
  // One frame is enough to get past the short delay before placing.
  h.Step(1);
  for (const Case& c : cases) {
    const Vec3 p = At(c.point);
    EXPECT_NEAR(p.x, 1 + c.want.x, 1e-4) << c.point;
    EXPECT_NEAR(p.y, 2 + c.want.y, 1e-4) << c.point;
    // The depth stays at the authored 7 and is not taken from the camera at -10.
    EXPECT_NEAR(p.z, 7, 1e-4) << c.point;
  }
}

TEST_F(Adaptation, AnAnchorFollowsAResizedWindowOnlyWhenRepeatedAndOneWithoutBoundsIsReported) {
  Load(R"({"name": "Back", "components": [{"type": "BoxCollider", "size": [1, 1, 1]},
            {"type": "ScreenAnchor", "_type": "TopLeft", "_margin": 0, "RepeatInLatePhase": true}]},
          {"name": "Once", "components": [{"type": "BoxCollider", "size": [1, 1, 1]},
            {"type": "ScreenAnchor", "_type": "TopLeft", "_margin": 0}]},
          {"name": "Empty", "components": [{"type": "ScreenAnchor"}]})");
  h.Step(2);
  // The view's left edge is at 1 - 8 = -7, and half the box brings the centre to -6.5. In the
  // square window below the edge moves to -3 and the centre to -2.5.
  EXPECT_NEAR(At("Back").x, 1 - 8 + 0.5f, 1e-4);
  Screen(800, 800);  // square: the view is 8 wide
  h.Step(1);
  EXPECT_NEAR(At("Back").x, 1 - 4 + 0.5f, 1e-4);
  // Without RepeatInLatePhase the object keeps the place worked out for the first window.
  EXPECT_NEAR(At("Once").x, 1 - 8 + 0.5f, 1e-4);
  EXPECT_TRUE(h.LogContains("Empty: ScreenAnchor needs a camera and a collider or renderer"));
}

TEST_F(Adaptation, BackgroundsFillTheViewExactlyOrCoverItKeepingTheirShape) {
  Load(R"({"name": "Fill", "components": [{"type": "SpriteRenderer", "sprite": "Sprites/button_back"},
            {"type": "BGStretch"}]},
          {"name": "Cover", "components": [{"type": "SpriteRenderer", "sprite": "Sprites/button_back"},
            {"type": "BGStretch", "Cover": true}]})");
  h.Step(1);
  // Measures the bounds in the world, so the scale set by the component is included.
  auto size = [](const char* name) {
    return GameObject::Find(name)->GetComponent<SpriteRenderer>()->bounds().size();
  };
  const Vec3 fill = size("Fill"), cover = size("Cover");
  EXPECT_NEAR(fill.x, 16, 1e-3);
  EXPECT_NEAR(fill.y, 8, 1e-3);
  // A picture 128 x 132 that covers a view of 16 x 8 is governed by the width: at 16 wide it is
  // 16.5 high and sticks out above and below.
  EXPECT_NEAR(cover.x / cover.y, 128.0 / 132.0, 1e-3) << "the picture keeps its shape";
  EXPECT_GE(cover.x, 16 - 1e-3);
  EXPECT_GE(cover.y, 8 - 1e-3);
}

// A 14 x 8 painting with its mirror image on both sides, as the play scenes have, in a window
// that changes shape: wider than the painting it stays at the view's height (grown at most 5 %)
// and the sides fill the rest; the sides are inactive (never drawn) where it covers alone.
TEST_F(Adaptation, APaintingWithSidesIsNotMagnifiedInAWideWindowAndItsSidesShowOnlyThere) {
  Load(R"({"name": "Bg", "position": [1, 2, 10], "components": [
            {"type": "SpriteRenderer", "sprite": "Sprites/glade_background", "sortingOrder": -20},
            {"type": "BGStretch", "Cover": true, "Left": "Bg/Left", "Right": "Bg/Right", "RightSprite": "Sprites/glade_side"}],
           "children": [
            {"name": "Left", "active": false, "components": [{"type": "SpriteRenderer", "sprite": "Sprites/glade_background", "flipX": true}]},
            {"name": "Right", "active": false, "components": [{"type": "SpriteRenderer"}]}]})");
  struct Case {
    int width, height;
    float scale;
    bool sides;
  } cases[] = {
      {1600, 900, 14.222f / 14, false},  // 16:9 needs a little more than the painting
      {1600, 800, 1.05f, true},          // 2:1: grown 5 %, then the sides
      {2844, 800, 1.05f, true},          // 32:9
      {6400, 800, 64 / 28.98f, true},    // 8:1: past the sides (the narrower is 7.5) it is magnified
      {1024, 768, 1, false},             // 4:3: the painting is wider than the view
      {2844, 800, 1.05f, true},          // and back
      {1600, 900, 14.222f / 14, false},
  };
  GameObject* bg = GameObject::Find("Bg");
  auto child = [&](const char* name) {
    Transform* t = bg->transform().Find(name);
    return t ? &t->gameObject() : nullptr;
  };
  GameObject *left = child("Left"), *right = child("Right");
  ASSERT_TRUE(left && right);
  const Texture* own = nullptr;  // the right side's picture of its own
  for (const Case& c : cases) {
    Screen(c.width, c.height);
    h.Step(1);
    const std::string shape = std::to_string(c.width) + "x" + std::to_string(c.height);
    if (!own) {
      ASSERT_TRUE(right->GetComponent<SpriteRenderer>()->sprite) << "RightSprite was put on the side";
      own = right->GetComponent<SpriteRenderer>()->sprite->texture.get();
      EXPECT_FALSE(own->Decoded()) << "a side not shown yet holds no pixels";
    }
    EXPECT_NEAR(bg->transform().localScale().y, c.scale, 1e-3) << shape;
    EXPECT_EQ(left->activeSelf(), c.sides) << shape;
    EXPECT_EQ(right->activeSelf(), c.sides) << shape;
    const float halfView = 4.0f * c.width / c.height;
    Bounds painting = bg->GetComponent<SpriteRenderer>()->bounds();
    float lo = painting.min().x, hi = painting.max().x;
    if (c.sides) {
      const Bounds l = left->GetComponent<SpriteRenderer>()->bounds(),
                   r = right->GetComponent<SpriteRenderer>()->bounds();
      EXPECT_GT(l.max().x, lo) << shape << ": the left side reaches under the painting";
      EXPECT_LT(r.min().x, hi) << shape << ": the right side reaches under the painting";
      EXPECT_NEAR(l.size().y, painting.size().y, 1e-4) << shape;
      lo = l.min().x, hi = r.max().x;
    }
    EXPECT_LE(lo, 1 - halfView + 1e-3) << shape << ": the view's left edge is covered";
    EXPECT_GE(hi, 1 + halfView - 1e-3) << shape << ": the view's right edge is covered";
  }
  EXPECT_TRUE(own->Decoded()) << "decoded once drawn";
}

// A page authored for a 1.3 screen, in a 4:3 and a 2:1 window. The mask's depth takes its x.
TEST_F(Adaptation, AScrollingPageIsScaledAndPlacedByTheScreenShapeAndShowsMore) {
  // a is width divided by height; every expected value below is worked out from it and from the
  // authored 1.3.
  struct Case {
    int width, height;
    float a;
  } cases[] = {{1024, 768, 4.0f / 3}, {1600, 800, 2}};
  for (const Case& c : cases) {
    Screen(c.width, c.height);
    // The scene is loaded afresh in each round, so the second window starts from the authored
    // values and not from the results of the first.
    Load(R"({"name": "Page", "position": [3, 4, 1], "scale": [2, 2, 2],
              "components": [{"type": "adaptivePage", "_bottomMask": "Page/Mask", "_scroll": "Scroll"}],
              "children": [{"name": "Mask", "position": [-2, -1, 5]}]},
            {"name": "Scroll", "position": [1, 0.5, 2],
              "components": [{"type": "ScrollableArea", "ContentLength": 10, "VisibleLength": 3}]})");
    h.Step(1);
    const Transform& page = GameObject::Find("Page")->transform();
    // Replaces the authored scale of 2 instead of multiplying it: about 1.026 for the 4:3 window
    // and 1.538 for the 2:1 window.
    EXPECT_NEAR(page.localScale().x, c.a / 1.3f, 1e-4) << c.a;
    EXPECT_NEAR(page.localScale().y, c.a / 1.3f, 1e-4) << c.a;
    EXPECT_EQ(page.localScale().z, 1) << c.a;
    EXPECT_NEAR(page.localPosition().x, 0, 1e-4) << c.a;
    // For the 2:1 window this is 1.3 - 2.2 = -0.9, whatever the authored position was.
    EXPECT_NEAR(page.localPosition().y, 1.3f - 1.1f * c.a, 1e-4) << c.a;
    EXPECT_NEAR(page.localPosition().z, 0, 1e-4) << c.a;
    const Vec3 mask = page.Find("Mask")->localPosition();
    EXPECT_NEAR(mask.x, -2, 1e-4) << c.a;
    // The mask moves down by 1.3 / a, which is 0.65 in the 2:1 window and gives -1.65. The visible
    // length checked below grows by the same amount, from 3 to 3.65.
    EXPECT_NEAR(mask.y, -1 - 1.3f / c.a, 1e-4) << c.a;
    EXPECT_NEAR(mask.z, -2, 1e-4) << c.a << ": the depth takes the value of x";
    GameObject* scroll = GameObject::Find("Scroll");
    EXPECT_NEAR(scroll->GetComponent<ScrollableArea>()->VisibleLength, 3 + 1.3f / c.a, 1e-4) << c.a;
    // Here x alone is replaced; y and z keep their authored values.
    EXPECT_NEAR(scroll->transform().position().x, -c.a, 1e-4) << c.a;
    EXPECT_NEAR(scroll->transform().position().y, 0.5f, 1e-4) << c.a;
    EXPECT_NEAR(scroll->transform().position().z, 2, 1e-4) << c.a;
  }
}

// A picture of a screen laid out 12 units wide, in a view 16 units wide (unchanged) and in a 3:4
// window's view 6 units wide (half as big, and half as far from x = 1).
TEST_F(Adaptation, APictureShrinksTowardsTheCentreOnlyWhenTheViewIsNarrowerThanItsScreen) {
  // f is the view's width divided by Width, limited to 1: 16 / 12 leaves the picture alone, while
  // 6 / 12 gives 0.5.
  struct Case {
    int width, height;
    float f;
  } cases[] = {{1600, 800, 1}, {600, 800, 0.5f}};
  for (const Case& c : cases) {
    Screen(c.width, c.height);
    Load(R"({"name": "Title", "position": [5, 3, 2], "scale": [2, 4, 1],
              "components": [{"type": "ShrinkToView", "CentreX": 1, "Width": 12}]})");
    h.Step(2);
    const Transform& t = GameObject::Find("Title")->transform();
    // The distance from CentreX is what shrinks: 5 lies 4 to the right of 1, so half of it puts
    // the picture at 3.
    EXPECT_NEAR(t.position().x, 1 + 4 * c.f, 1e-4) << c.width;
    EXPECT_NEAR(t.position().y, 3, 1e-4) << c.width << ": the height on the screen stays";
    EXPECT_NEAR(t.position().z, 2, 1e-4) << c.width;
    EXPECT_NEAR(t.localScale().x, 2 * c.f, 1e-4) << c.width;
    EXPECT_NEAR(t.localScale().y, 4 * c.f, 1e-4) << c.width;
    EXPECT_EQ(t.localScale().z, 1) << c.width;
  }
}

// Things laid out on a painted floor 3 units below a view 8 high (the camera is at y = 2) follow
// the floor as a covering background grows with a taller view, and keep their height above it; a
// wider view changes nothing.
TEST_F(Adaptation, ThingsStandingOnAPaintingFollowItsFloorInATallerView) {
  struct Case {
    int width, height;
    float grow;  // the view's height over 8
  } cases[] = {{1600, 800, 1}, {400, 800, 2}, {300, 1200, 16.0f / 3}};
  for (const Case& c : cases) {
    Screen(c.width, c.height);
    Load(R"({"name": "Stool", "position": [4, -1, 3],
              "components": [{"type": "StandOnPainting", "Ground": -1}]},
            {"name": "Cup", "position": [4, 0.5, 3],
              "components": [{"type": "StandOnPainting", "Ground": -1}]})");
    // The camera fit's part, done by hand: the view keeps 8 units' width.
    Camera::main()->orthographicSize = 4 * c.grow;
    h.Step(2);
    const float floor = 2 - 3 * c.grow;
    EXPECT_NEAR(At("Stool").y, floor, 1e-4) << c.height;
    EXPECT_NEAR(At("Cup").y, floor + 1.5f, 1e-4) << c.height << ": it stays on the stool";
    EXPECT_EQ(At("Cup").x, 4) << c.height;
    EXPECT_EQ(At("Cup").z, 3) << c.height;
    // Dragged away, it is not pulled back while the window keeps its shape.
    GameObject::Find("Cup")->transform().setPosition({1, 1, 3});
    h.Step(2);
    EXPECT_EQ(At("Cup").y, 1) << c.height;
  }
}

// A thing with a portrait place goes there (and to its portrait size) in a portrait window, and
// back to where the scene laid it out when the window turns again.
TEST_F(Adaptation, APortraitPlaceIsTakenInPortraitAndLeftInLandscape) {
  Load(R"({"name": "Folk", "position": [5, 3, 2], "scale": [2, 2, 1],
            "components": [{"type": "PortraitPlace", "Position": [1, -2], "Scale": [1, 1]}]})");
  h.Step(2);
  const Transform& t = GameObject::Find("Folk")->transform();
  EXPECT_EQ(t.position(), Vec3(5, 3, 2));
  EXPECT_EQ(t.localScale(), Vec3(2, 2, 1));
  Screen(600, 800);
  h.Step(2);
  EXPECT_EQ(t.position(), Vec3(1, -2, 2));
  EXPECT_EQ(t.localScale(), Vec3(1, 1, 1));
  Screen(1600, 800);
  h.Step(2);
  EXPECT_EQ(t.position(), Vec3(5, 3, 2));
  EXPECT_EQ(t.localScale(), Vec3(2, 2, 1));
}

// A board hanging on ropes from the top edge stays there as the window turns and the camera is
// refitted (a taller view moves the edge up); its child's own local place, which an animation
// sets, is left alone, so the child keeps playing below the edge.
TEST_F(Adaptation, AThingHangingFromTheTopFollowsTheEdgeAndLeavesItsChildrenAlone) {
  auto errors = h.LoadSceneText(R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [1, 2, -10],
       "components": [{"type": "Camera", "orthographicSize": 4}, {"type": "CameraFit", "SafeSize": [10, 8]}]},
      {"name": "Board", "position": [3, 0, -1], "components": [{"type": "HangFromTop", "Top": 4}],
       "children": [{"name": "Panel", "position": [0, 4, 0]}]}]})");
  ASSERT_TRUE(errors.empty()) << errors.front();
  const struct {
    int width, height;
    float top;  ///< the view's top edge, world y
  } steps[] = {{1600, 800, 6}, {600, 1200, 2 + 10.0f}, {800, 800, 2 + 5.0f}, {1600, 800, 6}};
  for (const auto& s : steps) {
    Screen(s.width, s.height);
    h.Step(2);
    const Vec3 board = At("Board");
    EXPECT_NEAR(board.x, 3, 1e-4) << s.width << "x" << s.height;
    EXPECT_NEAR(board.z, -1, 1e-4) << s.width << "x" << s.height;
    EXPECT_NEAR(At("Board/Panel").y, s.top, 1e-4)
        << s.width << "x" << s.height << ": the panel's top is at the edge";
    EXPECT_EQ(GameObject::Find("Board/Panel")->transform().localPosition(), Vec3(0, 4, 0));
  }
}

// A room that rearranges itself upright: the camera keeps a narrower column whole there, and a
// thing with a portrait place that also stands on the painted floor takes that place and then
// follows the floor, however often the window turns and whichever of the two woke first.
TEST_F(Adaptation, APortraitPlaceOnThePaintedFloorFollowsTheFloorFromThere) {
  Screen(600, 800);
  auto errors = h.LoadSceneText(R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [1, 2, -10],
       "components": [{"type": "Camera", "orthographicSize": 4},
                      {"type": "CameraFit", "SafeSize": [16, 8], "PortraitSafeSize": [6, 12]}]},
      {"name": "A", "position": [5, -3, 0], "components": [{"type": "PortraitPlace", "Position": [1, -3]},
                                                       {"type": "StandOnPainting", "Ground": -3}]},
      {"name": "B", "position": [5, -3, 0], "components": [{"type": "StandOnPainting", "Ground": -3},
                                                       {"type": "PortraitPlace", "Position": [1, -3]}]}]})");
  ASSERT_TRUE(errors.empty()) << errors.front();
  const Camera* cam = Camera::main();
  // Upright the column is 6 x 12: the view 9 x 12, so the floor at -3 (5 below the camera) is
  // 1.5 times as far down.
  const Vec3 upright{1, -3 - 5 * 0.5f, 0}, laidOut{5, -3, 0};
  const struct {
    int width, height;
    float size;
    Vec3 want;
  } steps[] = {
      {600, 800, 6, upright}, {1600, 800, 4, laidOut}, {600, 800, 6, upright}, {1600, 800, 4, laidOut}};
  for (const auto& s : steps) {
    Screen(s.width, s.height);
    h.Step(2);
    EXPECT_NEAR(cam->orthographicSize, s.size, 1e-4) << s.width;
    for (const char* name : {"A", "B"}) {
      const Vec3 p = At(name);
      EXPECT_NEAR(p.x, s.want.x, 1e-4) << name << " " << s.width;
      EXPECT_NEAR(p.y, s.want.y, 1e-4) << name << " " << s.width;
    }
  }
}

TEST(CameraFitSize, TheSafeAreaStaysWholeAndTheCapWins) {
  // max is the largest width and height the view may show, with 0 for no limit. want is an
  // orthographic size, half the height of the view.
  struct Case {
    float aspect;
    Vec2 max;
    float want;
  } cases[] = {
      {4.0f / 3, {0, 0}, 4},           // the authored shape
      {21.0f / 9, {0, 0}, 4},          // wider: more at the sides
      {0.75f, {0, 0}, 10.67f / 1.5f},  // portrait: more above and below
      {0.75f, {0, 9}, 4.5f},           // ... up to the painting's height
      {3, {18, 0}, 3},                 // a painting 18 wide
  };
  for (const Case& c : cases) {
    // At 0.75 the safe width needs 10.67 / (2 * 0.75), about 7.11, until a height limit of 9 holds
    // it to 4.5. At 3 the width limit gives 18 / (2 * 3) = 3, less than the 4 that the safe height
    // asks for. The tolerance absorbs the rounded 10.67, which gives 4.00125 at 4:3.
    EXPECT_NEAR(CameraFit::SizeFor({10.67f, 8}, c.max, c.aspect), c.want, 2e-3) << c.aspect;
  }
}

TEST(RatioFixer, OffsetsFollowTheScreenShape) {
  struct Case {
    // r is the shape of the screen and k the expected factor: 0 up to the base shape of 1.3, then
    // 0.25 at 1.4 and 0.5 at 1.6 and 1.77, but about -0.143 at 2.0.
    float r, k;
  } cases[] = {{0.75f, 0},   {1.3f, 0},     {1.4f, 0.25f},
               {1.6f, 0.5f}, {1.77f, 0.5f}, {2.0f, -0.5f * 0.2f / 0.7f}};
  for (const Case& c : cases) EXPECT_NEAR(ScreenRatioPositionFixer::Factor(c.r, 1.3f), c.k, 1e-4) << c.r;
}

// A perspective camera given the component orders by depth along its view from its first frame;
// one on an object without a camera is reported.
TEST_F(Adaptation, OrthographicCameraSortMakesItsCameraSortByDepth) {
  Load(R"({"name": "Side Camera", "components": [{"type": "Camera", "orthographic": false},
            {"type": "OrthographicCameraSort"}]},
          {"name": "Lonely", "components": [{"type": "OrthographicCameraSort"}]})");
  const Camera* main = Camera::main();
  const Camera* side = GameObject::Find("Side Camera")->GetComponent<Camera>();
  // No frame is stepped after the load, so the mode has to be set while the scene comes up.
  EXPECT_EQ(side->transparencySortMode, TransparencySortMode::Orthographic);
  EXPECT_TRUE(side->sortsByDepth());
  // The main camera has no such component and keeps its default, so the setting stays with the
  // camera on the same object.
  EXPECT_EQ(main->transparencySortMode, TransparencySortMode::Default);
  EXPECT_TRUE(h.LogContains("OrthographicCameraSort: [Lonely] has no camera"));
}

}  // namespace
}  // namespace fh::test
