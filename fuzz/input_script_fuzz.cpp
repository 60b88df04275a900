// Input scripts: text parsed into timed touches and keys. An accepted script must come out in
// frame order with fingers in range, and must play through a player to its end.
#include "fuzz/fuzz_support.h"
#include "platform/input/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fh::fuzz::Begin();
  auto result = fh::ParseInputScript(fh::fuzz::AsText(data, size), "fuzz.txt");
  if (!result.ok()) {
    FH_FUZZ_CHECK(result.script.events.empty());
    return 0;
  }
  const auto& events = result.script.events;
  for (size_t i = 0; i < events.size(); ++i) {
    const fh::ScriptEvent& e = events[i];
    FH_FUZZ_CHECK(e.frame >= 0);
    FH_FUZZ_CHECK(e.line >= 1);
    if (e.kind != fh::ScriptEvent::Kind::Key) FH_FUZZ_CHECK(e.finger >= 0 && e.finger <= 9);
    if (i > 0) {
      FH_FUZZ_CHECK(events[i - 1].frame <= e.frame);
      if (events[i - 1].frame == e.frame) FH_FUZZ_CHECK(events[i - 1].line <= e.line);
    }
  }

  fh::ScriptedInput player(result.script);
  size_t fed = 0;
  player.Feed(player.lastFrame(), [&](const fh::ScriptEvent&) { ++fed; });
  FH_FUZZ_CHECK(player.finished() && fed == events.size());
  return 0;
}
