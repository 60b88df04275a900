// Content that arrives after the start. The browser build packs the play scenes' ambient sounds
// apart from the rest, and the page fetches them once the first screen is up (web/shell.js), so
// that the main menu appears sooner on a slow line. Until they are there, a scene that plays
// them must wait: the "Loader" scene does, behind its spinner. On the desktop everything is on
// disk from the start.
#pragma once

namespace fh {

/// True while a package of the page's content is still on its way.
bool PagePackagesPending();

}  // namespace fh
