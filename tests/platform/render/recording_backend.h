// A back end that records every quad and triangle list it is sent, and counts the clears, on the
// way to a real headless back end of 200x100 pixels (which still draws them, so pictures can be
// probed too).
#pragma once

#include <memory>
#include <vector>

#include "platform/render/render_backend.h"

namespace fh::test {

class RecordingBackend final : public RenderBackend {
 public:
  std::unique_ptr<RenderBackend> inner = CreateHeadlessBackend({.width = 200, .height = 100});
  std::vector<QuadDef> quads;  // every quad since the last clear of the list, in order
  int geometries = 0;          // triangle lists
  int clears = 0;              // BeginFrame's own and Clear's, until the test resets it

  std::string Name() const override { return inner->Name(); }
  IntSize OutputSize() const override { return inner->OutputSize(); }
  IntSize TargetSize() const override { return inner->TargetSize(); }
  int MaxTextureSize() const override { return inner->MaxTextureSize(); }
  void BeginFrame(Color c) override {
    quads.clear();
    geometries = 0;
    ++clears;
    inner->BeginFrame(c);
  }
  void Clear(Color c) override {
    ++clears;
    inner->Clear(c);
  }
  void EndFrame() override { inner->EndFrame(); }
  void SetViewport(std::optional<IntRect> v) override { inner->SetViewport(v); }
  void SetClip(std::optional<IntRect> c) override { inner->SetClip(c); }
  void DrawGeometry(const Texture* t, std::span<const Vertex> v, std::span<const int> i,
                    BlendMode b) override {
    ++geometries;
    inner->DrawGeometry(t, v, i, b);
  }
  void DrawQuad(const QuadDef& q) override {
    quads.push_back(q);
    inner->DrawQuad(q);
  }
  void DrawLines(std::span<const Vec2> p, Color c, float w) override { inner->DrawLines(p, c, w); }
  RenderTarget CreateRenderTarget(int w, int h) override { return inner->CreateRenderTarget(w, h); }
  void DestroyRenderTarget(RenderTarget t) override { inner->DestroyRenderTarget(t); }
  bool SetTarget(RenderTarget t) override { return inner->SetTarget(t); }
  RenderTarget CurrentTarget() const override { return inner->CurrentTarget(); }
  TexturePtr ReadPixels(std::optional<IntRect> a) override { return inner->ReadPixels(a); }
  TexturePtr ScaledCopy(const Texture& t, IntRect part, IntSize size) override {
    return inner->ScaledCopy(t, part, size);
  }
  bool SaveScreenshot(const std::filesystem::path& f) override { return inner->SaveScreenshot(f); }
};

}  // namespace fh::test
