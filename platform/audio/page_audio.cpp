// The desktop's sound devices need no consent of a page: nothing to do.
#include "platform/audio/page_audio.h"

namespace fh::detail {

void OutputOpened() {}
void CaptureOpened() {}

}  // namespace fh::detail
