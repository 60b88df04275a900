// TextService: the engine's one font registry and text renderer (text.h), shared by every world
// text and screen label of the running engine.
#pragma once

#include "platform/core/engine.h"
#include "platform/render/font_registry.h"
#include "platform/render/text.h"

namespace fh {

class TextService : public EngineService {
 public:
  explicit TextService(Engine&) : renderer_(fonts_) {}

  /// The running engine's service (made on first use).
  static TextService& Current() { return Engine::Current().Service<TextService>(); }

  FontRegistry& fonts() { return fonts_; }
  TextRenderer& renderer() { return renderer_; }

 private:
  FontRegistry fonts_;
  TextRenderer renderer_;
};

}  // namespace fh
