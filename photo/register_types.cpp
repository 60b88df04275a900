/*
 * Calls StaticType() on each booth component, the base BoothPress included, so that the types are
 * known before scene data names them.
 */
#include "photo/register_types.h"

#include "photo/booth_press.h"
#include "photo/photo_button.h"
#include "photo/snapshot_script.h"

namespace fh {

void RegisterPhotoTypes() {
  Vantor::SnapshotScript::StaticType();
  Vantor::BoothPress::StaticType();
  Vantor::PhotoButton::StaticType();
  Vantor::Snapshot::StaticType();
  Vantor::SnapSave::StaticType();
  Vantor::ChangeCam::StaticType();
  Vantor::Close::StaticType();
}

}  // namespace fh
