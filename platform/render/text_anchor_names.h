// The data names of text anchors (TextAnchor in text.h), for the world text mesh and the screen
// text label alike.
// Include after "platform/core/reflect.h".
#pragma once

#include "platform/render/text.h"

FH_ENUM_NAMES(fh::TextAnchor, {{"UpperLeft", 0},
                               {"UpperCenter", 1},
                               {"UpperRight", 2},
                               {"MiddleLeft", 3},
                               {"MiddleCenter", 4},
                               {"MiddleRight", 5},
                               {"LowerLeft", 6},
                               {"LowerCenter", 7},
                               {"LowerRight", 8}})
