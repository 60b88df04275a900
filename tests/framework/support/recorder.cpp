/*
 * Hit and Ping are exposed by name to scene data, and both append to one process-wide list.
 */
#include "tests/framework/support/recorder.h"

#include <fmt/format.h>

#include "platform/core/reflect.h"
#include "platform/core/time.h"

namespace fh::test {

// Built on first use and not emptied here, so lines carry over until a caller clears it.
std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

FH_DEFINE_TYPE(Recorder)
void Recorder::Reflect(TypeBuilder<Recorder>& t) {
  t.field("label", &Recorder::label).op("Hit", &Recorder::Hit).op("Ping", &Recorder::Ping);
}

void Recorder::Hit(std::string what) {
  std::string line = label + ":" + what;
  if (withTime) line += fmt::format("@{:.2f}", Time::time);
  Calls().push_back(line);
}

}  // namespace fh::test
