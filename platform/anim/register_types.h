// The animation library's component types, registered so that scene files can name them.
#pragma once

namespace fh {

/// Registers Animator and Animation. Safe to call more than once.
void RegisterAnimTypes();

}  // namespace fh
