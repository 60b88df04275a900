// Registers the play-scene toolkit's component types and records (Dragger, DraggerActor,
// SquirrelDS, DraggedObject, DragObject, AutoShadow and the tap reactions) so that scene files can
// name them. The app, the scene checker and the tests call it.
#pragma once

namespace fh {

void RegisterScenesTypes();

}  // namespace fh
