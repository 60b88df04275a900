// Layers: the process-wide layer name table.
#include "platform/physics/layers.h"

#include <array>

#include "platform/core/log.h"
#include "platform/core/run_context.h"

namespace fh {

namespace {

// Layer 8 is left out on purpose of this check: "Character" is only a default name, so SetName may
// replace it.
bool IsBuiltIn(int layer) {
  return layer == kDefaultLayer || layer == kTransparentFXLayer || layer == kIgnoreRaycastLayer ||
         layer == kUILayer;
}

// Slots not assigned here stay empty strings, which is how the table marks a layer as unnamed.
std::array<std::string, kLayerCount> MakeDefaultNames() {
  std::array<std::string, kLayerCount> names;
  names[kDefaultLayer] = "Default";
  names[kTransparentFXLayer] = "TransparentFX";
  names[kIgnoreRaycastLayer] = "Ignore Raycast";
  names[kUILayer] = "UI";
  names[kCharacterLayer] = "Character";
  return names;
}

// The run's (run_context.h): names given in one run do not carry into the next.
struct LayerNames {
  std::array<std::string, kLayerCount> names = MakeDefaultNames();
};
std::array<std::string, kLayerCount>& Names() { return RunContext::Get<LayerNames>().names; }

}  // namespace

int Layers::NameToLayer(std::string_view name) {
  // Unnamed slots hold empty strings, so without this test an empty name would match one of them,
  // layer 3 in the default table.
  if (name.empty()) return -1;
  const auto& names = Names();
  for (int i = 0; i < kLayerCount; ++i)
    if (names[i] == name) return i;
  return -1;
}

std::string Layers::LayerToName(int layer) {
  if (layer < 0 || layer >= kLayerCount) return {};
  return Names()[layer];
}

LayerMask Layers::GetMask(std::initializer_list<std::string_view> names) {
  LayerMask mask = 0;
  // An unknown name gives -1, which LayerBit turns into 0; "UI" and "Character" by default give
  // 0x20 | 0x100 = 0x120.
  for (std::string_view n : names) mask |= LayerBit(NameToLayer(n));
  return mask;
}

bool Layers::SetName(int layer, std::string_view name) {
  if (layer < 0 || layer >= kLayerCount) {
    Log::Warningf("Physics: layer {} is outside 0..{}; not named \"{}\"", layer, kLayerCount - 1, name);
    return false;
  }
  if (IsBuiltIn(layer)) {
    Log::Warningf("Physics: built-in layer {} (\"{}\") cannot be renamed", layer, Names()[layer]);
    return false;
  }
  // Duplicates are accepted; NameToLayer scans upwards, so the lower index wins. Masks already
  // built hold bits, not names, and keep their layers.
  Names()[layer] = std::string(name);
  return true;
}

void Layers::Reset() { Names() = MakeDefaultNames(); }

}  // namespace fh
