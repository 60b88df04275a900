// The shipped gate's note while it is locked sits on the card, inside the frame's content area
// (window_frame.svg: (48, 56) to (592, 392) of its 640 x 440), and is drawn as a note, not a flat
// box.
#include <gtest/gtest.h>

#include "app/register_all_types.h"
#include "platform/core/game_object.h"
#include "platform/render/render_backend.h"
#include "platform/render/renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "tests/support/harness.h"

namespace fh::test {
namespace {

TEST(GateLockNote, LiesInsideTheCardsContentArea) {
  Harness h;
  RegisterAllTypes();
  Renderer::Current().SetBackend(CreateHeadlessBackend({.width = 1024, .height = 768}));
  auto errors =
      h.LoadSceneText(R"({"objects": [{"name": "ParentalGate", "template": "Templates/ParentalGate"}]})");
  ASSERT_TRUE(errors.empty()) << errors.front();
  h.Step();
  GameObject* gate = GameObject::Find("ParentalGate");
  ASSERT_TRUE(gate);
  GameObject* window = nullptr;  // hidden until the gate is asked for: Find does not see it
  for (Transform* child : gate->transform().children()) {
    if (child->gameObject().name() == "Window") window = &child->gameObject();
  }
  ASSERT_TRUE(window);
  const RectTransform* frame = nullptr;
  const RectTransform* lock = nullptr;
  const Image* note = nullptr;
  for (Transform* child : window->transform().children()) {
    if (child->gameObject().name() == "Frame") frame = child->gameObject().GetComponent<RectTransform>();
    if (child->gameObject().name() == "Lock") {
      lock = child->gameObject().GetComponent<RectTransform>();
      note = child->gameObject().GetComponent<Image>();
    }
  }
  ASSERT_TRUE(frame && lock && note);
  // Both are centred in the window: compare in its units.
  const Rect f = frame->rect(), l = lock->rect();
  const float fx = frame->anchoredPosition.x, fy = frame->anchoredPosition.y;
  const float lx = lock->anchoredPosition.x, ly = lock->anchoredPosition.y;
  const float left = fx + f.x + 48 * f.width / 640, right = fx + f.x + 592 * f.width / 640;
  const float top = fy + f.y + f.height - 56 * f.height / 440,
              bottom = fy + f.y + f.height - 392 * f.height / 440;
  EXPECT_GE(lx + l.x, left);
  EXPECT_LE(lx + l.x + l.width, right);
  EXPECT_LE(ly + l.y + l.height, top);
  EXPECT_GE(ly + l.y, bottom);
  EXPECT_TRUE(note->sprite) << "a flat box";
}

}  // namespace
}  // namespace fh::test
