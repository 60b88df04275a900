// Ease curves: maps from linear progress t in [0, 1] to eased progress.
//
// Every curve is exact at the ends: Evaluate(e, 0) == 0 and Evaluate(e, 1) == 1. Between them the
// back and elastic curves overshoot (values outside [0, 1]); the others stay inside. Input outside
// [0, 1] is clamped. Curves are also known by name for data files ("InOutCubic", "OutBack"); a name
// that is not known is reported by ParseEase returning nothing, and the caller logs it with its source.
//
// The default ease of tweens is OutQuad (`kDefaultEase`), as tween packages commonly default to.
#pragma once

#include <optional>
#include <string_view>

namespace fh {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InSine,
  OutSine,
  InOutSine,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

/// The ease a tween uses when none is set.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// Eased progress for linear progress `t` (clamped to [0, 1]).
float Evaluate(Ease ease, float t);

/// The data-file name of an ease: "Linear", "InOutCubic", "OutBack", ...
std::string_view ToString(Ease ease);
/// The ease with that name (exact, case-sensitive), or nothing.
std::optional<Ease> ParseEase(std::string_view name);

}  // namespace fh
