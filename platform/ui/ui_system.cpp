// UiSystem: canvases, drawing, touch routing to widgets, keyboard focus.
//
// [SECTION] Service
// [SECTION] Collecting and hit testing
// [SECTION] Touches
// [SECTION] Text entry
#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/render/font_registry.h"
#include "platform/render/renderer.h"
#include "platform/render/text.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"
#include "platform/ui/selectable.h"

namespace fh {

// -----------------------------------------------------------------------------------------------
// [SECTION] Service
// -----------------------------------------------------------------------------------------------

namespace {
// After the world and before anything a later pass may want on top (debug overlays).
constexpr int kCanvasPassOrder = 100;
}  // namespace

// Hooks this object into Input and Renderer. The touch layer, text receiver and screen pass point
// back to it, so the destructor must undo them; the target locator captures nothing and does not
// depend on this object's lifetime.
UiSystem::UiSystem(Engine&) : input_(&Input::Current()), renderer_(&Renderer::Current()) {
  input_->AddTouchLayer(this);
  // Scripts aim at widgets by their rectangle's centre.
  input_->AddTargetLocator([](const GameObject& go) -> std::optional<Vec2> {
    if (!go.GetComponent<RectTransform>()) return std::nullopt;
    auto place = PlaceOnScreen(go);
    if (!place) return std::nullopt;
    return place->ToScreen(
        {place->rect.x + place->rect.width * 0.5f, place->rect.y + place->rect.height * 0.5f});
  });
  input_->SetTextReceiver(this);
  pass_ = renderer_->AddScreenPass(kCanvasPassOrder, [this](RenderBackend& b) { Draw(b); });
}

UiSystem::~UiSystem() {
  // Input and Renderer were made before this service, so they are destroyed after it.
  input_->RemoveTouchLayer(this);
  input_->SetTextReceiver(nullptr);
  renderer_->RemoveScreenPass(pass_);
  if (focused_) input_->SetTextEntry(false);
}

UiSystem& UiSystem::Current() { return Engine::Current().Service<UiSystem>(); }

// A canvas listed twice would be drawn twice, so a repeated add does nothing.
void UiSystem::AddCanvas(Canvas* canvas) {
  if (!canvas) return;
  for (const auto& c : canvases_) {
    if (c.get() == canvas) return;
  }
  canvases_.push_back(canvas);
}

void UiSystem::RemoveCanvas(Canvas* canvas) {
  // References whose canvas is gone are dropped in the same sweep.
  std::erase_if(canvases_, [canvas](const Ref<Canvas>& c) { return !c || c.get() == canvas; });
}

std::vector<Canvas*> UiSystem::canvases() const {
  std::vector<Canvas*> out;
  for (const auto& ref : canvases_) {
    Canvas* c = ref.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    const Transform* parent = c->transform().parent();
    // CollectTree reaches a nested canvas through its outer one; listing it here too would collect
    // its graphics twice.
    if (parent && parent->gameObject().GetComponentInParent<Canvas>()) continue;  // part of an outer canvas
    out.push_back(c);
  }
  // Stable, so canvases with equal sortingOrder keep the order in which they were added.
  std::stable_sort(out.begin(), out.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

// -----------------------------------------------------------------------------------------------
// [SECTION] Collecting and hit testing
// -----------------------------------------------------------------------------------------------

namespace {
// Appends an object's graphics before those of its children, so children are drawn over their
// parent and later siblings over earlier ones. Each child's frame is derived from its parent's on
// the way down.
void CollectTree(const GameObject& go, const UiPlacement& frame, std::vector<UiSystem::Item>& out) {
  if (!go.activeInHierarchy()) return;
  for (const auto& c : go.components()) {
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled()) out.push_back({g, frame});
  }
  for (const Transform* child : go.transform().children()) {
    const GameObject& cg = child->gameObject();
    if (cg.activeSelf()) CollectTree(cg, PlaceChild(frame, cg), out);
  }
}
}  // namespace

// Placements are worked out anew on each call, so drawing and hit testing both follow the current
// layout.
std::vector<UiSystem::Item> UiSystem::Collect() const {
  std::vector<Item> out;
  for (Canvas* c : canvases()) CollectTree(c->gameObject(), c->rootPlacement(), out);
  return out;
}

Graphic* UiSystem::GraphicAt(Vec2 screen) const {
  const std::vector<Item> items = Collect();
  // Items are in drawing order, so going backwards meets the topmost graphic first. Graphics that
  // are not raycast targets let the touch through to what lies beneath.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (it->graphic->raycastTarget && it->frame.Contains(screen)) return it->graphic;
  }
  return nullptr;
}

Selectable* UiSystem::HandlerOf(Graphic& g) {
  for (Transform* t = &g.transform(); t; t = t->parent()) {
    for (const auto& c : t->gameObject().components()) {
      // Only `enabled` is tested: a selectable that is not interactable still takes the touch
      // instead of passing it to one further up.
      if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->enabled()) return s;
    }
    // Checked after the components, so a selectable on the canvas object itself still counts, but
    // none above it does.
    if (t->gameObject().GetComponent<Canvas>()) break;
  }
  return nullptr;
}

Selectable* UiSystem::SelectableAt(Vec2 screen) const {
  Graphic* g = GraphicAt(screen);
  return g ? HandlerOf(*g) : nullptr;
}

void UiSystem::Draw(RenderBackend& backend) {
  const float screenHeight = float(backend.TargetSize().height);
  for (const Item& item : Collect()) item.graphic->Draw(backend, item.frame, screenHeight);
}

// -----------------------------------------------------------------------------------------------
// [SECTION] Touches
// -----------------------------------------------------------------------------------------------

bool UiSystem::FingerDown(int64_t id, Vec2 position) {
  Graphic* hit = GraphicAt(position);
  Selectable* target = hit ? HandlerOf(*hit) : nullptr;
  // Also runs when the touch hits nothing, as target is then null: touching the empty world ends
  // the edit too.
  if (focused_ && target != focused_.get()) Focus(nullptr);
  if (!hit) return false;
  // Recorded even without a target, because a graphic with no selectable still claims the finger.
  // Later moves and the lift find the entry and have nobody to tell.
  presses_[id] = {target, position, position};
  if (target) target->OnPointerDown({.finger = id, .position = position, .pressPosition = position});
  return true;
}

void UiSystem::FingerMove(int64_t id, Vec2 position) {
  auto it = presses_.find(id);
  if (it == presses_.end()) return;
  Press& p = it->second;
  const Vec2 delta = position - p.last;
  // Updated even when the target is gone. Each delta covers one step: from (100, 100) to (104, 97)
  // it is (4, -3).
  p.last = position;
  if (Selectable* s = p.target.get()) {
    s->OnDrag({.finger = id, .position = position, .pressPosition = p.pressPosition, .delta = delta});
  }
}

void UiSystem::FingerUp(int64_t id, Vec2 position) {
  auto it = presses_.find(id);
  if (it == presses_.end()) return;
  // Copied because erasing the entry would leave a reference dangling. The entry goes before the
  // handlers run, so they find this finger's press already ended.
  const Press p = it->second;
  presses_.erase(it);
  Selectable* s = p.target.get();
  if (!s) return;
  const PointerEvent e{
      .finger = id, .position = position, .pressPosition = p.pressPosition, .delta = position - p.last};
  s->OnPointerUp(e);
  // The handler may have destroyed or moved things; look again.
  if (p.target && SelectableAt(position) == p.target.get()) p.target->OnPointerClick(e);
}

// -----------------------------------------------------------------------------------------------
// [SECTION] Text entry
// -----------------------------------------------------------------------------------------------

InputField* UiSystem::focused() const { return focused_.get(); }

void UiSystem::Focus(InputField* field) {
  InputField* old = focused_.get();
  if (old == field) return;
  // Changed before EndEdit runs, so code reached from there already sees the new focus.
  focused_ = field;
  // True only when going from no field to a field or back; moving between two fields leaves text
  // entry on.
  if (!old != !field) input_->SetTextEntry(field != nullptr);
  if (old) old->EndEdit();
}

void UiSystem::FeedText(std::string_view utf8) {
  if (InputField* f = focused_.get()) f->Append(utf8);
}

void UiSystem::FeedEditKey(EditKey key) {
  InputField* f = focused_.get();
  if (!f) return;
  switch (key) {
    case EditKey::Backspace:
      f->Backspace();
      break;
    case EditKey::Return:
      // Goes through Focus rather than calling EndEdit directly, so that text entry is switched
      // off as well.
      Focus(nullptr);
      break;
  }
}

TextRenderer& UiSystem::textRenderer() {
  if (!text_) {
    // Made on the first request, registry first because the renderer is built on it. The header
    // declares `fonts_` before `text_`, so the renderer is also destroyed first.
    fonts_ = std::make_unique<FontRegistry>();
    text_ = std::make_unique<TextRenderer>(*fonts_);
  }
  return *text_;
}

}  // namespace fh
