#include "framework/messaging/message_system.h"

#include "framework/util/event.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/ref.h"

namespace Vantor {
namespace {

// The bus of the running engine: a new Engine (a new run, a new test) starts with a fresh one.
struct MessageBus : fh::EngineService {
  explicit MessageBus(fh::Engine&) {
    // OnMessage is never empty: it starts with a handler that does nothing.
    onMessage.Add([](const std::string&) {});
  }
  std::string message;
  std::any data;
  fh::Ref<fh::Component> sender;
  Event<const std::string&> onMessage;
};

MessageBus& Bus() { return fh::Engine::Current().Service<MessageBus>(); }

}  // namespace

const std::string& MessageSystem::Message() { return Bus().message; }
const std::any& MessageSystem::Data() { return Bus().data; }
fh::Component* MessageSystem::Sender() { return Bus().sender.get(); }

void MessageSystem::Send(fh::Component* sender, const std::string& message, std::any data) {
  Bus().sender = sender;
  Send(message, std::move(data));
}

void MessageSystem::Send(const std::string& message, std::any data) {
  MessageBus& bus = Bus();
  bus.message = message;
  bus.data = std::move(data);
  // The handlers get their own copy of the name: a nested send overwrites bus.message.
  const std::string name = message;
  bus.onMessage.Raise(name);
}

int MessageSystem::Subscribe(Handler handler) { return Bus().onMessage.Add(std::move(handler)); }
void MessageSystem::Unsubscribe(int id) { Bus().onMessage.Remove(id); }

void MessageSystemHelper::Send(fh::Component* sender, const std::string& message, std::any data) {
  MessageSystem::Send(sender, message, std::move(data));
}

}  // namespace Vantor
