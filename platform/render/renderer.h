// Renderer: the engine service that draws the scene every frame.
//
// In the engine's Render phase it draws, for every enabled camera in order of `depth` (lowest
// first): the camera's clear, then every visible renderer (sprites, meshes, text, particles, lines)
// in active objects whose layer is in the camera's culling mask, back to front: by sorting layer
// and sorting order, then farther first (by depth along the camera's forward axis, or by distance
// from its position, as its transparency sort mode says), then in the order enabled. Renderers
// wholly outside the camera's view are not drawn. Each camera keeps its list in order from frame
// to frame, so a frame in which little moved costs no sort. Then the
// screen passes run in ascending `order` (screen-space interface canvases draw there). After every
// component's OnGUI the immediate-mode labels (gui.h) are drawn over it, and the frame ends on the
// back end (shown in a window; finished in memory when headless).
//
// Without a back end (tests that never draw) the renderer still answers screen-size questions
// with the default 1024x768 screen and draws nothing.
//
// Sorting layers are a table of names with values (lower draws behind); "Default" is 0 and is
// always there. A component naming a layer the table lacks draws as "Default" and is logged once
// per name.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/render_backend.h"

namespace fh {

class Camera;
class RenderComponent;

class Renderer : public EngineService {
 public:
  explicit Renderer(Engine& engine);
  ~Renderer() override;

  /// The running engine's renderer (made on first use).
  static Renderer& Current();

  /// Draws through `backend` from now on; nullptr draws nothing. Also tells fh::Application the
  /// screen's size and the largest texture side; the size again at every frame where the output
  /// changed size (a resized window, full screen and back).
  void SetBackend(std::unique_ptr<RenderBackend> backend);
  RenderBackend* backend() const;

  /// The screen in pixels: the back end's output, or 1024x768 without one.
  IntSize screenSize() const;

  /// A screen-space pass after all cameras drew; ascending `order`, then in the order added.
  int AddScreenPass(int order, std::function<void(RenderBackend&)> pass);
  void RemoveScreenPass(int id);

  /// Cameras register themselves while enabled; `Cameras()` is every enabled camera by depth.
  void AddCamera(Camera* camera);
  void RemoveCamera(Camera* camera);
  std::vector<Camera*> Cameras() const;

  /// Render components register themselves while enabled in an active object.
  void AddRenderer(RenderComponent* renderer);
  void RemoveRenderer(RenderComponent* renderer);
  /// Every registered render component, in the order they were enabled.
  std::vector<RenderComponent*> Renderers() const;

  /// Replaces the table of sorting layers (names with values); "Default" = 0 is kept.
  void SetSortingLayers(std::vector<std::pair<std::string, int>> layers);
  /// The value of a named layer; 0 (logged once per name) for an unknown one.
  int SortingLayerValue(std::string_view name);
  /// The name of the layer with `value`, or "" when none has it.
  std::string SortingLayerName(int value) const;

  /// Draws one camera now into its target (or the screen) without clearing the frame; the
  /// current target is restored afterwards. Does nothing without a back end.
  void DrawCamera(Camera& camera);

  /// Draws one frame now and shows it.
  void RenderFrame();
  /// The engine's two halves of a frame: the scene, cameras and screen passes (Render phase;
  /// false without a back end), then the queued immediate-mode labels and showing it (Present
  /// phase, after OnGUI).
  bool DrawFrame();
  void PresentFrame();
  /// Writes the last drawn frame as PNG (atomically); false (logged) without a back end.
  bool SaveScreenshot(const std::filesystem::path& file);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace fh
