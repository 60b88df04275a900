// RenderComponent: listing with the Renderer and the sorting-layer field.

#include "platform/render/render_component.h"

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/transform.h"
#include "platform/render/renderer.h"

namespace fh {

// A sorting layer reads from a name ("Foreground") or a number (2).
template <>
struct FieldTraits<SortingLayer> {
  static std::string name() { return "SortingLayer"; }
  static void read(const Json& j, SortingLayer& v, FieldReader& r) {
    if (j.is_string())
      v = {j.get<std::string>(), 0};
    else if (j.is_number_integer())
      v = {"", j.get<int>()};
    else
      r.Error("expected a sorting layer name or number, got " + j.dump());
  }
  static void copy(const SortingLayer& a, SortingLayer& b, CopyMap&) { b = a; }
};

FH_DEFINE_TYPE(RenderComponent)

void RenderComponent::Reflect(TypeBuilder<RenderComponent>& t) {
  // Both keys bind the same field, so either one accepts a name or a whole number through
  // FieldTraits.
  t.field("sortingLayer", &RenderComponent::sortingLayer)
      .field("sortingLayerName", &RenderComponent::sortingLayer)
      .field("sortingOrder", &RenderComponent::sortingOrder);
}

// With zero extents, the camera's clip-plane test and depth sort use the position alone.
Bounds RenderComponent::bounds() const { return Bounds(transform().position(), Vec3(0.0f)); }

std::string RenderComponent::sortingLayerName() const {
  if (!sortingLayer.name.empty()) return sortingLayer.name;
  if (!Engine::Exists()) return "Default";
  // When names share a value, the first in the table's string order wins: with "Back" and
  // "Default" both 0, value 0 gives "Back".
  return Renderer::Current().SortingLayerName(sortingLayer.value);
}

// Each new listing takes a fresh enable sequence, so re-enabling moves the component behind its
// equals in draw order, in front on screen.
void RenderComponent::OnEnable() { Renderer::Current().AddRenderer(this); }

void RenderComponent::OnDisable() {
  // Unlisting bumps the renderer's generation, which makes each camera rebuild its draw list
  // before drawing, so no stale pointer is used.
  if (Engine::Exists())
    if (Renderer* r = Engine::Current().FindService<Renderer>()) r->RemoveRenderer(this);
}

}  // namespace fh
