// Registers the character's component types (Character, ChangeHair, WebController) and records
// so that scene files can name them. The app, the scene checker and the tests call it.
#pragma once

namespace fh {

void RegisterCharacterTypes();

}  // namespace fh
