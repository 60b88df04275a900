// View: a named view template (an id and the object template it is made from), for lists of
// views in scene data.
#pragma once

#include <memory>
#include <string>

#include "platform/core/registry.h"
#include "platform/core/scene_file.h"

namespace Vantor {

struct View {
  FH_RECORD(View)
  std::string Id;
  std::shared_ptr<fh::Template> Prefab;
};

}  // namespace Vantor
