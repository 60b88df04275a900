#include "platform/core/run_context.h"

namespace fh {
namespace {

// The running Engine's context, or null; and the one gathering for the next Engine.
RunContext* g_engineContext = nullptr;
std::unique_ptr<RunContext>& Gathering() {
  static std::unique_ptr<RunContext> next;
  return next;
}

}  // namespace

RunContext::~RunContext() {
  // Newest first; a part made while another is destroyed joins the end and goes next.
  while (!parts_.empty()) {
    std::unique_ptr<Part> last = std::move(parts_.back().part);
    parts_.pop_back();
    last.reset();
  }
}

RunContext& RunContext::Current() {
  if (g_engineContext) return *g_engineContext;
  auto& next = Gathering();
  if (!next) next = std::make_unique<RunContext>();
  return *next;
}

std::unique_ptr<RunContext> RunContext::Adopt() {
  auto& next = Gathering();
  return next ? std::move(next) : std::make_unique<RunContext>();
}

void RunContext::SetEngineContext(RunContext* c) { g_engineContext = c; }

RunContext::Part* RunContext::find(std::type_index type) {
  for (auto& e : parts_) {
    if (e.type == type) return e.part.get();
  }
  return nullptr;
}

}  // namespace fh
