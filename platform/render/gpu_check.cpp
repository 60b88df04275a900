// Reading the GL driver's name behind an SDL renderer (see detail/gpu_check.h).
#include "platform/render/detail/gpu_check.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/render/render_backend.h"

namespace fh {

bool IsCpuRasterizer(std::string_view glRenderer) {
  std::string name(glRenderer);
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader", "lavapipe"})
    if (name.find(cpu) != std::string::npos) return true;
  return false;
}

}  // namespace fh

namespace fh::detail {

std::string SoftwareRasterizer(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return {};
  if (std::strncmp(info.name, "opengl", 6) != 0) return {};
  // The renderer's context is the current one right after it was made. GL_RENDERER is 0x1F01.
  using GetString = const unsigned char* (*)(unsigned int);
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!getString) return {};
  const unsigned char* text = getString(0x1F01);
  if (!text) return {};
  const std::string name(reinterpret_cast<const char*>(text));
  return IsCpuRasterizer(name) ? name : std::string();
}

}  // namespace fh::detail
