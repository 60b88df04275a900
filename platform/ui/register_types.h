// Registers the screen-space widget components (Canvas, RectTransform, Image, Text, UI.Button,
// Toggle, Scrollbar, InputField, GridLayoutGroup) so that scene files can name them.
#pragma once

namespace fh {

void RegisterUiTypes();

}  // namespace fh
