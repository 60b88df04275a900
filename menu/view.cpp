/*
 * Binds the view record's two fields for use in scene data.
 */
#include "menu/view.h"

#include "platform/core/reflect.h"

namespace Vantor {

FH_DEFINE_TYPE(View)
void View::Reflect(fh::TypeBuilder<View>& t) { t.field("Id", &View::Id).field("Prefab", &View::Prefab); }

}  // namespace Vantor
