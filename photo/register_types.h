// Registers the photo booth's component types (SnapshotScript, PhotoButton and the booth's press
// targets) so that scene files can name them. The app, the scene checker and the tests call it.
#pragma once

namespace fh {

void RegisterPhotoTypes();

}  // namespace fh
