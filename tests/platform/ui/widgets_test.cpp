/*
 * Builds small JSON scenes on a 200x100 screen, with y running up from the bottom, and checks
 * where widgets lie, what they report and how touches reach them. The fixture tests load a scene
 * with Load, fetch components by path with Widget, then send touches through Play scripts or feed
 * Input and UiSystem directly. Listeners append to local strings and vectors, and the shared world
 * object records the gestures that widgets let through. Placements and hit tests are mostly read
 * straight after a change, while tints, labels and toggle marks are read once a frame has run.
 */
#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_system.h"
#include "tests/platform/ui/ui_fixture.h"

namespace fh::test {
namespace {

using Widgets = UiFixture;

// Compares with a tolerance of 0.001, since scaling and turning leave float rounding; the text
// names the failing case.
void ExpectNear(Vec2 got, Vec2 want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-3) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3) << what;
}

// The anchors pick a part of the 200x100 canvas, sizeDelta adds to its size, and the pivot is the
// point that is placed and scaled about. In the second case the anchor (200, 100) moved by (-10,
// -5) puts the top-right corner at (190, 95), and 30x10 reaches back to (160, 85). In the fourth,
// a 100x100 area scaled by (0.5, 2) about its bottom-left corner becomes 50x200.
TEST_F(Widgets, RectanglesFollowAnchorsPivotSizeAndTheObjectsTurnAndScale) {
  struct Case {
    const char* fields;
    // Pasted in front of "components", so a non-empty value has to end with its own comma.
    const char* transform;
    Vec2 bottomLeft, topRight;  // screen corners of the unturned rectangle
  } cases[] = {
      {R"("sizeDelta": [40, 20])", "", {80, 40}, {120, 60}},
      {R"("anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "anchoredPosition": [-10, -5], "sizeDelta": [30, 10])",
       "",
       {160, 85},
       {190, 95}},
      {R"("anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-20, -10])", "", {10, 5}, {190, 95}},
      {R"("anchorMin": [0, 0], "anchorMax": [0.5, 1], "pivot": [0, 0], "sizeDelta": [0, 0])",
       R"("scale": [0.5, 2, 1],)",
       {0, 0},
       {50, 200}},
      {R"("sizeDelta": [40, 20])", R"("position": [5, -5, 0],)", {85, 35}, {125, 55}},
  };
  for (const Case& c : cases) {
    Load(std::string(R"({"name": "W", )") + c.transform + R"( "components": [{"type": "RectTransform", )" +
         c.fields + "}]}");
    auto frame = Widget<RectTransform>("Canvas/W")->placement();
    ASSERT_TRUE(frame);
    const auto corners = frame->Corners();
    // Corners run from bottom-left through top-left to top-right, so 0 and 2 are opposite ends and
    // fix an unturned rectangle.
    ExpectNear(corners[0], c.bottomLeft, c.fields);
    ExpectNear(corners[2], c.topRight, c.fields);
  }

  // Turned a quarter counter-clockwise about its centre (100, 50): the bottom-left corner of a
  // 40x20 rectangle goes to the bottom-right.
  Load(
      R"({"name": "W", "rotation": [0, 0, 90], "components": [{"type": "RectTransform", "sizeDelta": [40, 20]}]})");
  auto frame = Widget<RectTransform>("Canvas/W")->placement();
  // The corner's offset from the centre, (-20, -10), turns into (10, -20), which gives (110, 30).
  ExpectNear(frame->Corners()[0], {110, 30}, "turned");
  // The turned shape spans x 90..110 and y 30..70. The first point lies inside it but outside the
  // unturned rectangle, so Contains has to take the turn into account.
  EXPECT_TRUE(frame->Contains({105, 65}));
  EXPECT_FALSE(frame->Contains({125, 50}));
}

// The scale comes from the ratios of screen to reference: match 0 takes the width's, 1 the
// height's. For 400x100 these are 0.5 and 1, and a match of 0.5 gives their geometric mean,
// 0.7071, not the average 0.75. A zero reference means no scaling.
TEST_F(Widgets, CanvasScalesAReferenceLayoutToTheScreen) {
  Load(R"({"name": "W", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
            "pivot": [0, 0], "anchoredPosition": [100, 50], "sizeDelta": [100, 50]}]})");
  Canvas* canvas = Widget<Canvas>("Canvas");
  struct Case {
    Vec2 reference;
    float match;
    float scale;
    bool expand = false;  // by the smaller ratio, whatever the match says
  } cases[] = {{{0, 0}, 0, 1},
               {{400, 200}, 0, 0.5f},
               {{200, 400}, 1, 0.25f},
               {{400, 100}, 0.5f, 0.70710678f},
               {{400, 100}, 1, 0.5f, true},
               {{100, 400}, 0, 0.25f, true}};
  // One scene serves every case: the scale and the placement are read right after the fields are
  // set, with no step between. Position and size both scale, so at 0.25 the corners (100, 50) and
  // (200, 100) land on (25, 12.5) and (50, 25).
  for (const Case& c : cases) {
    canvas->referenceResolution = c.reference;
    canvas->matchWidthOrHeight = c.match;
    canvas->expand = c.expand;
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5);
    auto corners = Widget<RectTransform>("Canvas/W")->placement()->Corners();
    ExpectNear(corners[0], Vec2(100, 50) * c.scale, "scaled");
    ExpectNear(corners[2], Vec2(200, 100) * c.scale, "scaled");
  }
}

// A 40x20 button in the middle of the screen, over the world box; a bare panel image at the
// bottom-left corner.
constexpr const char* kButtonAndPanel = R"(
  {"name": "Ok", "components": [{"type": "RectTransform", "sizeDelta": [40, 20]}, {"type": "Image"},
                                {"type": "UI.Button"}]},
  {"name": "Panel", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
                                    "pivot": [0, 0], "sizeDelta": [30, 30]}, {"type": "Image"}]})";

TEST_F(Widgets, TouchOnAButtonClicksItAndNeverReachesTheWorldBehind) {
  Load(kButtonAndPanel);
  Button* ok = Widget<Button>("Canvas/Ok");
  std::string events;
  ok->onClick.AddListener([&] { events += "click "; });
  ok->onPointerDown.AddListener([&] { events += "down "; });
  ok->onPointerUp.AddListener([&] { events += "up "; });

  Play("frame 0 tap 100 50");
  // The exact string fixes the order as well as the count: release is reported before the click.
  EXPECT_EQ(events, "down up click ");
  EXPECT_TRUE(world.all.empty());

  // The panel has no widget to act, but keeps the touch off the world too; beside both, the world
  // gets the tap.
  Play("frame 0 tap 10 10\nframe 3 tap 170 20");
  EXPECT_EQ(world.Count(GestureEvent::SimpleTap), 1);
  EXPECT_EQ(world.Last(GestureEvent::SimpleTap).position, Vec2(170, 20));
  EXPECT_EQ(world.Last(GestureEvent::SimpleTap).picked.gameObject(), GameObject::Find("World"));

  // Lifting away from the button is no click; a non-interactable button still reports press and
  // release (and still shields the world), but does not click.
  events.clear();
  Play("frame 0 drag 0 100 50 170 20 3");
  // The release at (170, 20) is outside the button, yet still goes to the widget that took the
  // press.
  EXPECT_EQ(events, "down up ");
  ok->interactable = false;
  events.clear();
  Play("frame 0 tap 100 50");
  EXPECT_EQ(events, "down up ");
  // The world's record is not emptied between scripts. The one start counted here is the earlier
  // tap at (170, 20), so the later touches on the button added none.
  EXPECT_EQ(world.Count(GestureEvent::TouchStart), 1);

  // World input switched off (a modal window does that) leaves widgets working.
  ok->interactable = true;
  Input::Current().setEnabled(false);
  events.clear();
  Play("frame 0 tap 100 50\nframe 3 tap 170 20");
  EXPECT_EQ(events, "down up click ");
  // Still that same tap: with world input off, the new one at (170, 20) adds nothing.
  EXPECT_EQ(world.Count(GestureEvent::TouchStart), 1);
}

// Touches are fed by hand instead of by a script, so that the pressed state can be looked at
// between down and up. The tint is read after a step each time, and disabling the button changes
// it without any touch.
TEST_F(Widgets, PressedAndDisabledButtonsTintTheirImage) {
  Load(kButtonAndPanel);
  Image* image = Widget<Image>("Canvas/Ok");
  Button* ok = Widget<Button>("Canvas/Ok");
  Input::Current().FeedTouch(PointerAction::Down, 0, {100, 50});
  h.Step();
  EXPECT_EQ(image->tint, ok->pressedColor);
  Input::Current().FeedTouch(PointerAction::Up, 0, {100, 50});
  h.Step();
  EXPECT_EQ(image->tint, ok->normalColor);
  ok->interactable = false;
  h.Step();
  EXPECT_EQ(image->tint, ok->disabledColor);
}

// Cover spans only x 95..105 and y 45..55, so (100, 50) lies on both buttons and (115, 50) on Ok
// alone. Changes to sortingOrder and to the active state count in the very next query, without a
// step. With Ok inactive, the touch falls through to Cover, and at (115, 50) no graphic is left.
TEST_F(Widgets, TopmostWidgetTakesTheTouchByCanvasOrderThenHierarchy) {
  Load(kButtonAndPanel, R"({"name": "Overlay", "components": [{"type": "Canvas", "sortingOrder": 5}],
    "children": [{"name": "Cover", "components": [{"type": "RectTransform", "sizeDelta": [10, 10]}, {"type": "Image"},
                                                  {"type": "UI.Button"}]}]})");
  auto& ui = UiSystem::Current();
  EXPECT_EQ(ui.SelectableAt({100, 50}), Widget<Selectable>("Overlay/Cover"));
  EXPECT_EQ(ui.SelectableAt({115, 50}), Widget<Selectable>("Canvas/Ok"));
  Widget<Canvas>("Overlay")->sortingOrder = -1;
  EXPECT_EQ(ui.SelectableAt({100, 50}), Widget<Selectable>("Canvas/Ok"));
  GameObject::Find("Canvas/Ok")->SetActive(false);
  EXPECT_EQ(ui.SelectableAt({100, 50}), Widget<Selectable>("Overlay/Cover"));
  EXPECT_EQ(ui.GraphicAt({115, 50}), nullptr);
}

// A 100x10 track across the middle (screen x 50..150) with a handle of a fifth of it.
constexpr const char* kScrollbar = R"(
  {"name": "Bar", "components": [{"type": "RectTransform", "sizeDelta": [100, 10]}, {"type": "Image"},
     {"type": "Scrollbar", "handleRect": "Canvas/Bar/Handle", "size": 0.2}],
   "children": [{"name": "Handle", "components": [{"type": "RectTransform", "sizeDelta": [0, 0]}, {"type": "Image"}]}]})";

// The handle is 20 px wide on a 100 px track, so its centre travels 80 px, from x 60 at value 0 to
// x 140 at value 1. Each 20 px step of the first drag is therefore worth 0.25.
TEST_F(Widgets, ScrollbarFollowsTheDraggedHandleAndJumpsToATouchOnTheTrack) {
  Load(kScrollbar);
  Scrollbar* bar = Widget<Scrollbar>("Canvas/Bar");
  std::vector<float> changes;
  bar->onValueChanged.AddListener([&](float v) { changes.push_back(v); });

  // The handle (x 50..70) grabbed at its centre and dragged to x 140 in four even steps.
  Play("frame 0 drag 0 60 50 140 50 4");
  ASSERT_EQ(changes.size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(changes[i], 0.25f * float(i + 1), 1e-4) << i;
  auto handle = Widget<RectTransform>("Canvas/Bar/Handle")->placement()->Corners();
  ExpectNear(handle[0], {130, 45}, "handle at the end");

  // Grabbed 5 px right of its centre, the handle keeps that offset under the finger.
  Play("frame 0 drag 0 145 50 105 50 2");
  // The finger ends at 105, 5 px right of the handle's centre at 100, and (100 - 60) / 80 is 0.5.
  EXPECT_NEAR(bar->value, 0.5f, 1e-4);

  // A touch on the track beside the handle brings the handle's centre there.
  Play("frame 0 tap 60 50");
  // At 0.5 the handle covers x 90..110, so x 60 is bare track; centring the handle there gives 0.
  EXPECT_NEAR(bar->value, 0.0f, 1e-4);
  EXPECT_TRUE(world.all.empty());

  bar->interactable = false;
  changes.clear();
  Play("frame 0 drag 0 60 50 140 50 4");
  EXPECT_TRUE(changes.empty());
  EXPECT_NEAR(bar->value, 0.0f, 1e-4);

  // From code: clamped, and only a change notifies.
  bar->SetValue(3);
  // The first call was clamped to 1 already, so this one changes nothing. The bar is still not
  // interactable, which stops touches but not SetValue.
  bar->SetValue(1);
  EXPECT_EQ(changes, std::vector<float>{1.0f});
}

TEST_F(Widgets, ToggleFlipsOnClickAndShowsItsMarkWhileOn) {
  Load(
      R"({"name": "Check", "components": [{"type": "RectTransform", "sizeDelta": [20, 20]}, {"type": "Image"},
             {"type": "Toggle", "isOn": false, "graphic": "Canvas/Check/Mark"}],
           "children": [{"name": "Mark", "components": [{"type": "RectTransform"}, {"type": "Image", "raycastTarget": false}]}]},
          {"name": "Reset", "components": [{"type": "RectTransform", "anchoredPosition": [50, 0], "sizeDelta": [20, 20]},
             {"type": "Image"},
             {"type": "UI.Button", "onClick": [{"target": "Canvas/Check", "component": "Toggle", "op": "SetIsOn", "arg": false}]}]})");
  Toggle* toggle = Widget<Toggle>("Canvas/Check");
  Image* mark = Widget<Image>("Canvas/Check/Mark");
  std::vector<bool> changes;
  toggle->onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
  // Runs a frame before the mark is read, so that it can take on the loaded isOn.
  h.Step();
  EXPECT_FALSE(mark->enabled());

  Play("frame 0 tap 100 50");
  EXPECT_TRUE(toggle->isOn);
  EXPECT_TRUE(mark->enabled());
  Play("frame 0 tap 150 50\nframe 3 tap 150 50");  // the bound button switches it off, once
  EXPECT_FALSE(toggle->isOn);
  EXPECT_FALSE(mark->enabled());
  // Reset is tapped twice, but SetIsOn(false) on a toggle already off does not notify, so only one
  // false is recorded.
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

// The field finds its two labels by path: Text shows what was typed, and Hint is the placeholder,
// switched off once there is text.
constexpr const char* kField = R"(
  {"name": "Email", "components": [{"type": "RectTransform", "sizeDelta": [100, 20]}, {"type": "Image"},
     {"type": "InputField", "characterLimit": 5, "textComponent": "Canvas/Email/Text", "placeholder": "Canvas/Email/Hint"}],
   "children": [{"name": "Text", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
                {"name": "Hint", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "e-mail"}]}]})";

TEST_F(Widgets, InputFieldTakesTypedTextWhileFocusedAndEndsTheEdit) {
  Load(kField);
  InputField* field = Widget<InputField>("Canvas/Email");
  auto& ui = UiSystem::Current();
  std::vector<std::string> ended;
  field->onEndEdit.AddListener([&](std::string s) { ended.push_back(std::move(s)); });

  // Text fed without a focused field is dropped, not kept for later: the text checked below starts
  // with "abc".
  ui.FeedText("ignored");  // nothing has the focus
  Play("frame 0 tap 100 50");
  ASSERT_TRUE(field->isFocused());
  ui.FeedText("ab\nc\xC3\xA9");  // the line break is dropped; é is one character
  ui.FeedText("xyz");            // cut at the limit of five
  EXPECT_EQ(field->text, "abc\xC3\xA9x");
  // Backspace removes whole characters: first x, then both bytes of é.
  ui.FeedEditKey(EditKey::Backspace);
  ui.FeedEditKey(EditKey::Backspace);
  EXPECT_EQ(field->text, "abc");
  // The field's own text changes at once; its labels are read after a step.
  h.Step();
  EXPECT_EQ(Widget<Text>("Canvas/Email/Text")->text, "abc");
  EXPECT_FALSE(Widget<Text>("Canvas/Email/Hint")->enabled());

  ui.FeedEditKey(EditKey::Return);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, std::vector<std::string>{"abc"});

  // A touch elsewhere ends the edit as well.
  Play("frame 0 tap 100 50\nframe 3 tap 10 10");
  EXPECT_FALSE(field->isFocused());
  // The second tap lands on no widget at all, and still ends the edit and notifies.
  EXPECT_EQ(ended.size(), 2u);
}

// A limit of 0 means no limit; otherwise it counts characters, not bytes, so 2 keeps four bytes of
// the Cyrillic case. Some literals are split because a hex escape takes in every hex digit after
// it: "\x7f" followed directly by c would be read as one number.
TEST(TextLines, CleanLineDropsControlsAndBrokenUtf8AndCountsCharacters) {
  struct Case {
    const char* in;
    size_t limit;
    const char* out;
  } cases[] = {
      {"a\tb\x7f"
       "c",
       0, "abc"},
      {"\xC3", 0, ""},  // cut short
      {"\xC0\xAF"
       "a",
       0, "a"},  // overlong '/'
      {"\xED\xA0\x80"
       "b",
       0, "b"},  // a lone surrogate
      {"\xF0\x9F\x8D\x8E!", 0, "\xF0\x9F\x8D\x8E!"},
      {"\xD0\xB4\xD0\xB0\xD0\xB0", 2, "\xD0\xB4\xD0\xB0"},
  };
  for (const Case& c : cases) EXPECT_EQ(CleanLine(c.in, c.limit), c.out) << c.in;
}

TEST_F(Widgets, GridPlacesChildrenInRowsFromTheTopLeft) {
  std::string cells;
  for (int i = 0; i < 7; ++i) {
    cells += std::string(i ? "," : "") + R"({"name": "C)" + std::to_string(i) +
             R"(", "components": [{"type": "RectTransform"}]})";
  }
  Load(
      R"({"name": "Grid", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
             {"type": "GridLayoutGroup", "padding": [5, 5, 5, 5], "cellSize": [50, 20], "spacing": [10, 5]}],
           "children": [)" +
      cells + "]}");
  // The children get their cells during the step, so their placements are read only after it.
  h.Step();
  GridLayoutGroup* grid = Widget<GridLayoutGroup>("Canvas/Grid");
  // The padding leaves 190 px, and one spacing is added because the last column needs none after
  // it; 200 / 60 rounds down to 3. Cells repeat every 60 px across and 25 px down, so C4, in the
  // second column of the second row, starts at (65, 70).
  EXPECT_EQ(grid->Columns(7), 3);  // (190 + 10) / 60
  struct Case {
    const char* cell;
    Vec2 topLeft;
  } cases[] = {{"Canvas/Grid/C0", {5, 95}},
               {"Canvas/Grid/C2", {125, 95}},
               {"Canvas/Grid/C4", {65, 70}},
               {"Canvas/Grid/C6", {5, 45}}};
  for (const Case& c : cases)
    ExpectNear(Widget<RectTransform>(c.cell)->placement()->Corners()[1], c.topLeft, c.cell);

  grid->constraint = GridConstraint::FixedRowCount;
  grid->constraintCount = 2;
  // Seven cells in two rows need 7 / 2 columns, rounded up to 4.
  EXPECT_EQ(grid->Columns(7), 4);
  grid->constraint = GridConstraint::FixedColumnCount;
  // Lays the cells out at once instead of waiting for a step. constraintCount is still 2 and now
  // counts columns, so C2 opens the second row.
  grid->SetLayout();
  ExpectNear(Widget<RectTransform>("Canvas/Grid/C2")->placement()->Corners()[1], {5, 70}, "two columns");
}

}  // namespace
}  // namespace fh::test
