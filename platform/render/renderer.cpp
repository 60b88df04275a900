// Renderer: the per-frame drawing of cameras, render components and screen passes.
//
// [SECTION] Service and back end
// [SECTION] Registration
// [SECTION] Sorting layers
// [SECTION] Drawing

#include "platform/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>  // Required for: glm::translate, glm::scale
#include <map>
#include <set>

#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/gui.h"
#include "platform/render/render_component.h"
#include "platform/render/text_service.h"

namespace fh {

namespace {

constexpr IntSize kDefaultScreen{1024, 768};

struct ScreenPass {
  int id;
  int order;
  std::function<void(RenderBackend&)> fn;
};

// One render component's place in a camera's back-to-front order.
struct DrawItem {
  int layer = 0;
  int order = 0;
  float depth = 0;
  uint64_t sequence = 0;
  RenderComponent* component = nullptr;
  bool shown = false;  // drawn this frame: in the culling mask, between the clip planes, in view
};

// Back to front: sorting layer, sorting order, farther first, then the order enabled. A total
// order (enable sequences are unique), so every way of sorting by it gives the same list.
bool Before(const DrawItem& a, const DrawItem& c) {
  if (a.layer != c.layer) return a.layer < c.layer;
  if (a.order != c.order) return a.order < c.order;
  if (a.depth != c.depth) return a.depth > c.depth;
  return a.sequence < c.sequence;
}

// Sorts a list that was sorted last frame: linear while little moved. Gives up after `budget`
// moves (a whole scene re-layered) and returns false with the list still a permutation.
bool SortNearlySorted(std::vector<DrawItem>& v, size_t budget) {
  size_t moves = 0;
  for (size_t i = 1; i < v.size(); ++i) {
    if (!Before(v[i], v[i - 1])) continue;
    const DrawItem x = v[i];
    size_t j = i;
    do {
      v[j] = v[j - 1];
      --j;
      if (++moves > budget) {
        v[j] = x;
        return false;
      }
    } while (j > 0 && Before(x, v[j - 1]));
    v[j] = x;
  }
  return true;
}

// One camera's draw list, every registered component in last frame's order; made anew when a
// component was added or removed since (`generation`).
struct DrawList {
  const Camera* camera = nullptr;
  uint64_t generation = 0;
  std::vector<DrawItem> items;
};

// Tables of sorting layers across all renderers, so that a component's cached value of a named
// layer is never taken for another table's.
uint64_t nextLayerTable = 1;

}  // namespace

namespace {
// Frames a newly loaded scene draws before the pictures it does not draw are given back.
constexpr int kFramesToSettle = 3;
}  // namespace

struct Renderer::Impl {
  Engine& engine;
  std::unique_ptr<RenderBackend> backend;
  int systemId = 0;
  int presentId = 0;
  int screenId = 0;
  int sceneLoadedId = 0;
  int sceneUnloadedId = 0;
  // Frames left until what the last scene change left behind is given back (0: nothing to do).
  int releaseIn = 0;
  bool drawn = false;   // a frame was drawn in this engine frame and waits to be shown
  int vsyncAsked = -1;  // the vertical sync last asked of the back end (-1: not yet)
  std::vector<Camera*> cameras;
  std::vector<RenderComponent*> renderers;
  uint64_t generation = 1;  // counts additions and removals of render components
  std::vector<DrawList> lists;
  uint64_t nextSequence = 1;
  std::vector<ScreenPass> passes;
  int nextPassId = 1;
  std::map<std::string, int, std::less<>> sortingLayers{{"Default", 0}};
  std::set<std::string, std::less<>> warnedLayers;
  uint64_t layerTable = nextLayerTable++;

  explicit Impl(Engine& e) : engine(e) {}
  // `cleared`: the frame's own clear already filled the output with this camera's background.
  void DrawCameraNow(Camera& camera, bool cleared = false);
  int LayerValue(std::string_view name);
  int LayerValueOf(RenderComponent& r);
  DrawList& ListFor(const Camera& camera);
};

namespace {
// One immediate-mode label: its text rendered white at its size, tinted by its colour, placed in
// its rectangle by its alignment and cut to it.
void DrawGuiLabel(RenderBackend& b, const GuiLabel& label) {
  const int column = int(label.style.alignment) % 3;
  const int row = int(label.style.alignment) / 3;
  const TextAlign align = column == 0 ? TextAlign::Left : column == 1 ? TextAlign::Center : TextAlign::Right;
  TexturePtr texture =
      TextService::Current().renderer().Render({.text = label.text,
                                                .pointSize = std::max(1, label.style.fontSize),
                                                .color = Color::White(),
                                                .align = align});
  if (!texture) return;
  const Rect& r = label.rect;
  const float w = float(texture->Width()), h = float(texture->Height());
  const float x = column == 0 ? r.x : column == 1 ? r.x + (r.width - w) * 0.5f : r.x + r.width - w;
  const float y = row == 0 ? r.y : row == 1 ? r.y + (r.height - h) * 0.5f : r.y + r.height - h;
  b.SetClip(IntRect{int(r.x), int(r.y), int(r.width), int(r.height)});
  b.DrawQuad({.texture = texture.get(),
              .position = {x, y},
              .size = {w, h},
              .pivot = {0, 0},
              .color = label.style.textColor});
  b.SetClip(std::nullopt);
}
}  // namespace

//------------------------------------------------------------------------------------------------
// [SECTION] Service and back end
//------------------------------------------------------------------------------------------------

Renderer::Renderer(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {
  // NOTE: the frame is drawn in the Render phase but shown only in the Present phase, after every
  // OnGUI ran, so that immediate-mode labels land on it.
  impl_->systemId = engine.AddSystem(Phase::Render, [this] { impl_->drawn = DrawFrame(); });
  // NOTE: a window the user resizes changes the back end's output size; the screen size that
  // components read follows it at the start of each frame, so that they lay out for the new shape.
  impl_->screenId = engine.AddSystem(Phase::Input, [this] {
    if (!impl_->backend) return;
    const IntSize s = impl_->backend->OutputSize();
    if (s.width > 0 && s.height > 0 &&
        (s.width != Application::screenWidth() || s.height != Application::screenHeight())) {
      Application::SetScreen(s.width, s.height, Application::dpi());
    }
  });
  impl_->presentId = engine.AddSystem(Phase::Present, [this] {
    if (impl_->drawn) PresentFrame();
    impl_->drawn = false;
    Gui::Clear();
    if (impl_->releaseIn > 0 && --impl_->releaseIn == 0 && impl_->backend)
      impl_->backend->ReleaseUndrawn(kFramesToSettle);
  });
  // NOTE: a new scene has drawn everything it shows within a few frames (pictures decode on their
  // first draw); what the scene before it drew and this one does not is given back then, rather
  // than half a minute later, so that a tour of the scenes holds one scene's pictures at a time.
  impl_->sceneLoadedId =
      engine.scenes().AddSceneLoaded([this](const SceneInfo&) { impl_->releaseIn = kFramesToSettle; });
  // NOTE: the scene left behind gives its pictures back before the next one loads, not after, so
  // that the two scenes' pictures are never held at once. Pictures the next scene shares with it
  // decode again as it loads, as they would behind the loader scene.
  impl_->sceneUnloadedId = engine.scenes().AddSceneUnloaded([this](const SceneInfo&) {
    if (impl_->backend) impl_->backend->ReleaseAll();
  });
}

Renderer::~Renderer() {
  impl_->engine.RemoveSystem(impl_->systemId);
  impl_->engine.RemoveSystem(impl_->presentId);
  impl_->engine.RemoveSystem(impl_->screenId);
  impl_->engine.scenes().RemoveSceneLoaded(impl_->sceneLoadedId);
  impl_->engine.scenes().RemoveSceneUnloaded(impl_->sceneUnloadedId);
  // Cameras that drew into targets of this back end lose them with it.
  for (Camera* c : impl_->cameras) c->ForgetTarget();
}

Renderer& Renderer::Current() { return Engine::Current().Service<Renderer>(); }

void Renderer::SetBackend(std::unique_ptr<RenderBackend> backend) {
  for (Camera* c : impl_->cameras) c->ForgetTarget();
  impl_->backend = std::move(backend);
  impl_->vsyncAsked = -1;
  if (impl_->backend) {
    IntSize s = impl_->backend->OutputSize();
    Application::SetScreen(s.width, s.height, Application::dpi());
    Application::SetMaxTextureSize(impl_->backend->MaxTextureSize());
  }
}

RenderBackend* Renderer::backend() const { return impl_->backend.get(); }

IntSize Renderer::screenSize() const {
  return impl_->backend ? impl_->backend->OutputSize() : kDefaultScreen;
}

int Renderer::AddScreenPass(int order, std::function<void(RenderBackend&)> pass) {
  int id = impl_->nextPassId++;
  // Kept sorted by order; equal orders stay in the order added.
  auto at = std::upper_bound(impl_->passes.begin(), impl_->passes.end(), order,
                             [](int o, const ScreenPass& p) { return o < p.order; });
  impl_->passes.insert(at, ScreenPass{id, order, std::move(pass)});
  return id;
}

void Renderer::RemoveScreenPass(int id) {
  std::erase_if(impl_->passes, [id](const ScreenPass& p) { return p.id == id; });
}

//------------------------------------------------------------------------------------------------
// [SECTION] Registration
//------------------------------------------------------------------------------------------------

void Renderer::AddCamera(Camera* camera) {
  if (std::find(impl_->cameras.begin(), impl_->cameras.end(), camera) == impl_->cameras.end())
    impl_->cameras.push_back(camera);
}

void Renderer::RemoveCamera(Camera* camera) {
  std::erase(impl_->cameras, camera);
  std::erase_if(impl_->lists, [camera](const DrawList& l) { return l.camera == camera; });
}

std::vector<Camera*> Renderer::Cameras() const {
  std::vector<Camera*> out = impl_->cameras;
  std::stable_sort(out.begin(), out.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return out;
}

void Renderer::AddRenderer(RenderComponent* r) {
  if (r->renderSlot >= 0) return;
  r->renderSlot = int(impl_->renderers.size());
  r->enableSequence = impl_->nextSequence++;
  impl_->renderers.push_back(r);
  ++impl_->generation;
}

void Renderer::RemoveRenderer(RenderComponent* r) {
  int slot = r->renderSlot;
  if (slot < 0 || size_t(slot) >= impl_->renderers.size() || impl_->renderers[size_t(slot)] != r) return;
  RenderComponent* last = impl_->renderers.back();
  impl_->renderers[size_t(slot)] = last;
  last->renderSlot = slot;
  impl_->renderers.pop_back();
  r->renderSlot = -1;
  ++impl_->generation;
}

std::vector<RenderComponent*> Renderer::Renderers() const {
  std::vector<RenderComponent*> out = impl_->renderers;
  std::sort(out.begin(), out.end(), [](const RenderComponent* a, const RenderComponent* b) {
    return a->enableSequence < b->enableSequence;
  });
  return out;
}

//------------------------------------------------------------------------------------------------
// [SECTION] Sorting layers
//------------------------------------------------------------------------------------------------

void Renderer::SetSortingLayers(std::vector<std::pair<std::string, int>> layers) {
  impl_->sortingLayers.clear();
  impl_->sortingLayers["Default"] = 0;
  for (auto& [name, value] : layers) impl_->sortingLayers[name] = value;
  impl_->warnedLayers.clear();
  impl_->layerTable = nextLayerTable++;
}

int Renderer::SortingLayerValue(std::string_view name) { return impl_->LayerValue(name); }

int Renderer::Impl::LayerValue(std::string_view name) {
  auto it = sortingLayers.find(name);
  if (it != sortingLayers.end()) return it->second;
  if (warnedLayers.insert(std::string(name)).second)
    Log::Errorf("Render: unknown sorting layer \"{}\"; drawn as \"Default\"", name);
  return 0;
}

int Renderer::Impl::LayerValueOf(RenderComponent& r) {
  const std::string& name = r.sortingLayer.name;
  if (name.empty()) return r.sortingLayer.value;
  if (r.layerTable != layerTable || r.layerName != name) {
    r.layerValue = LayerValue(name);
    r.layerName = name;
    r.layerTable = layerTable;
  }
  return r.layerValue;
}

std::string Renderer::SortingLayerName(int value) const {
  for (const auto& [name, v] : impl_->sortingLayers)
    if (v == value) return name;
  return "";
}

//------------------------------------------------------------------------------------------------
// [SECTION] Drawing
//------------------------------------------------------------------------------------------------

void Renderer::DrawCamera(Camera& camera) {
  if (!impl_->backend) return;
  RenderTarget previous = impl_->backend->CurrentTarget();
  impl_->DrawCameraNow(camera);
  impl_->backend->SetTarget(previous);
}

void Renderer::Impl::DrawCameraNow(Camera& camera, bool cleared) {
  RenderBackend& b = *backend;
  RenderTarget target = camera.EnsureTarget(b);
  // A camera whose render texture could not be made draws nowhere rather than over the screen.
  if (!target && camera.wantsTarget()) return;
  if (!b.SetTarget(target)) return;
  const IntSize ts = b.TargetSize();
  const Rect pr = camera.pixelRect();  // bottom-left origin
  const int x0 = int(std::lround(pr.x)), y1 = ts.height - int(std::lround(pr.y));
  const int x1 = int(std::lround(pr.x + pr.width)), y0 = ts.height - int(std::lround(pr.y + pr.height));
  const IntRect vp{x0, y0, x1 - x0, y1 - y0};
  if (vp.width <= 0 || vp.height <= 0) return;
  const bool whole = vp == IntRect{0, 0, ts.width, ts.height};
  b.SetViewport(whole ? std::nullopt : std::optional<IntRect>(vp));

  if (camera.clearFlags == CameraClearFlags::SolidColor && !(cleared && whole && !target)) {
    if (whole)
      b.Clear(camera.backgroundColor);
    else
      b.DrawQuad({.position = {0, 0},
                  .size = {float(vp.width), float(vp.height)},
                  .pivot = {0, 0},
                  .color = camera.backgroundColor,
                  .blend = BlendMode::Replace});
  }
  if (camera.orthographicSize <= 0) return;

  // World to viewport pixels: into camera space, then k pixels per unit with y turned down.
  const Transform& ct = camera.transform();
  const float k = float(vp.height) / (2.0f * camera.orthographicSize);
  Mat4 view = glm::mat4_cast(glm::inverse(ct.rotation())) * glm::translate(Mat4(1.0f), -ct.position());
  Mat4 toPixels = glm::translate(Mat4(1.0f), Vec3(float(vp.width) * 0.5f, float(vp.height) * 0.5f, 0.0f)) *
                  glm::scale(Mat4(1.0f), Vec3(k, -k, 1.0f)) * view;
  DrawContext ctx{.backend = b,
                  .camera = camera,
                  .worldToPixels = toPixels,
                  .pixelsPerUnit = k,
                  .viewSize = {float(vp.width), float(vp.height)},
                  .wholeTarget = whole};

  DrawList& list = ListFor(camera);
  const bool fresh = list.generation != generation;
  if (fresh) {
    list.items.clear();
    list.items.reserve(renderers.size());
    for (RenderComponent* r : renderers) list.items.push_back({.component = r});
    list.generation = generation;
  }
  const Vec3 forward = ct.forward(), eye = ct.position();
  const float nearZ = camera.nearClipPlane, farZ = camera.farClipPlane;
  const bool byDepth = camera.sortsByDepth();
  // Looking straight along z (turned about it at most), the view is a rectangle in x and y: its
  // box, a pixel wider on each side, is what a component's box must meet to be drawn.
  const bool flat = forward.x == 0.0f && forward.y == 0.0f;
  const Vec3 right = ct.right(), up = ct.up();
  const float halfW = float(vp.width) * 0.5f / k, halfH = float(vp.height) * 0.5f / k, slack = 1.0f / k;
  const Vec2 viewHalf{std::fabs(right.x) * halfW + std::fabs(up.x) * halfH + slack,
                      std::fabs(right.y) * halfW + std::fabs(up.y) * halfH + slack};
  for (DrawItem& item : list.items) {
    RenderComponent* r = item.component;
    item.shown = false;
    // A component left out keeps its last keys: the order stays total, and it is not drawn.
    const int layer = r->gameObject().layer();
    if (layer < 0 || layer >= 32 || !(uint32_t(camera.cullingMask) & (1u << layer))) continue;
    const Bounds bb = r->bounds();
    // Depth range of the box along the forward axis; skipped when wholly outside the clip planes.
    const float centre = glm::dot(bb.center - eye, forward);
    const float reach = glm::dot(bb.extents, glm::abs(forward));
    const float depth = byDepth ? centre : glm::distance(bb.center, eye);
    item.layer = LayerValueOf(*r);
    item.order = r->sortingOrder;
    item.depth = depth == depth ? depth : 0.0f;  // a NaN would break the order for everyone
    item.sequence = r->enableSequence;
    if (centre + reach < nearZ || centre - reach > farZ) continue;
    if (flat &&
        (std::fabs(bb.center.x - eye.x) > bb.extents.x + viewHalf.x ||
         std::fabs(bb.center.y - eye.y) > bb.extents.y + viewHalf.y) &&
        r->boundsCoverDrawing())
      continue;
    item.shown = true;
  }
  if (fresh || !SortNearlySorted(list.items, 8 * list.items.size() + 64))
    std::sort(list.items.begin(), list.items.end(), Before);
  for (const DrawItem& item : list.items) {
    if (!item.shown) continue;
    const std::optional<Rect>& clip = item.component->worldClip;
    if (!clip) {
      item.component->Draw(ctx);
      continue;
    }
    // The clip's corners in viewport pixels (y down), as the back end's clip is given.
    const Vec4 a = toPixels * Vec4(clip->x, clip->y, 0, 1);
    const Vec4 c = toPixels * Vec4(clip->x + clip->width, clip->y + clip->height, 0, 1);
    const int left = int(std::floor(std::min(a.x, c.x))), top = int(std::floor(std::min(a.y, c.y)));
    const int rightEdge = int(std::ceil(std::max(a.x, c.x))), bottom = int(std::ceil(std::max(a.y, c.y)));
    if (rightEdge <= left || bottom <= top) continue;
    b.SetClip(IntRect{left, top, rightEdge - left, bottom - top});
    item.component->Draw(ctx);
    b.SetClip(std::nullopt);
  }
}

DrawList& Renderer::Impl::ListFor(const Camera& camera) {
  for (DrawList& l : lists)
    if (l.camera == &camera) return l;
  return lists.emplace_back(DrawList{.camera = &camera});
}

void Renderer::RenderFrame() {
  if (DrawFrame()) PresentFrame();
}

bool Renderer::DrawFrame() {
  if (!impl_->backend) return false;
  RenderBackend& b = *impl_->backend;
  // A window that changed size (resized, full screen and back) draws at its new size this frame.
  const IntSize out = b.OutputSize();
  if (out.width != Application::screenWidth() || out.height != Application::screenHeight())
    Application::SetScreen(out.width, out.height, Application::dpi());
  // The first camera usually fills the whole screen with its background: then the frame starts
  // with that colour and the camera does not clear a second time.
  const std::vector<Camera*> cameras = Cameras();
  Camera* first = cameras.empty() ? nullptr : cameras.front();
  bool firstFills = first && !first->wantsTarget() && first->clearFlags == CameraClearFlags::SolidColor;
  if (firstFills) {
    const Rect pr = first->pixelRect();
    firstFills = std::lround(pr.x) == 0 && std::lround(pr.y) == 0 &&
                 std::lround(pr.x + pr.width) == out.width && std::lround(pr.y + pr.height) == out.height;
  }
  b.BeginFrame(firstFills ? first->backgroundColor : Color::Black());
  for (Camera* c : cameras) impl_->DrawCameraNow(*c, firstFills && c == first);
  b.SetTarget({});
  for (size_t i = 0; i < impl_->passes.size(); ++i) {
    // A pass may add or remove passes; copy the function before calling it.
    auto fn = impl_->passes[i].fn;
    b.SetViewport(std::nullopt);
    b.SetClip(std::nullopt);
    Engine::Guard("screen pass", [&] { fn(b); });
  }
  b.SetTarget({});
  return true;
}

void Renderer::PresentFrame() {
  if (!impl_->backend) return;
  RenderBackend& b = *impl_->backend;
  b.SetTarget({});
  b.SetViewport(std::nullopt);
  b.SetClip(std::nullopt);
  for (const GuiLabel& label : Gui::Labels()) DrawGuiLabel(b, label);
  // Time::vSyncCount is what components ask for (the frame-rate guard turns the wait off so that
  // its cap of 30 frames a second is the only pacing); it applies from the next frame shown.
  // Asked once per change, so that a renderer that cannot change it is not asked every frame.
  if (const int wanted = Time::vSyncCount > 0; wanted != impl_->vsyncAsked) {
    impl_->vsyncAsked = wanted;
    if (b.VSync() != bool(wanted)) b.SetVSync(bool(wanted));
  }
  b.EndFrame();
}

bool Renderer::SaveScreenshot(const std::filesystem::path& file) {
  if (!impl_->backend) {
    Log::Errorf("Render: no screenshot [{}]: nothing draws (no back end)", file.string());
    return false;
  }
  RenderTarget previous = impl_->backend->CurrentTarget();
  if (previous) impl_->backend->SetTarget({});
  bool ok = impl_->backend->SaveScreenshot(file);
  if (previous) impl_->backend->SetTarget(previous);
  return ok;
}

}  // namespace fh
