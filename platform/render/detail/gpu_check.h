// Whether an accelerated SDL renderer really draws on a GPU. Mesa's llvmpipe and softpipe and
// Google's SwiftShader answer as OpenGL drivers but rasterize on the CPU, where every draw through
// them costs many times the engine's own software path; a virtual display (Xvfb) and a machine
// without a working GPU driver get one of them.
#pragma once

#include <string>

struct SDL_Renderer;

namespace fh::detail {

/// The name of the CPU rasterizer behind an OpenGL renderer ("llvmpipe (LLVM 15.0.6, 256 bits)"),
/// or empty when the renderer is not OpenGL or its driver is a GPU's.
std::string SoftwareRasterizer(SDL_Renderer* renderer);

}  // namespace fh::detail
