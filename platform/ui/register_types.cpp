/*
 * Calls StaticType on the widget types to put them in the type registry. The base types Graphic
 * and Selectable come before Text, Toggle and Scrollbar, which derive from them; a new widget type
 * gets its own line here.
 */
#include "platform/ui/register_types.h"

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scrollable_area.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace fh {

void RegisterUiTypes() {
  Canvas::StaticType();
  RectTransform::StaticType();
  Graphic::StaticType();
  Image::StaticType();
  Text::StaticType();
  Selectable::StaticType();
  Button::StaticType();
  Toggle::StaticType();
  Scrollbar::StaticType();
  ScrollableArea::StaticType();
  InputField::StaticType();
  GridLayoutGroup::StaticType();
}

}  // namespace fh
