// What the sound back ends tell the page they run in (the web build's browser); nothing on the
// desktop (page_audio.cpp), where the system's devices need neither.
//
// OutputOpened: the output device is open. Browsers keep a page's sound suspended until the user
// touches, clicks or presses a key; the web side resumes it at the first such event (and at
// every later one while it stays suspended). The mixer is pulled by the device, so a sound
// started before that waits rather than being lost.
//
// CaptureOpened: a capture device is open, which is when the user first holds the microphone
// button. The web side asks the browser for the microphone then and keeps the answer, which the
// microphone authorization reads (a refusal turns the button off, as a denied permission does).
#pragma once

namespace fh::detail {

void OutputOpened();
void CaptureOpened();

}  // namespace fh::detail
