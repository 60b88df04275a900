// MessageSystem: the app's named-message bus.
//
//   Vantor::MessageSystem::Send(this, "OpenDoor", {});          // with a sender
//   Vantor::MessageSystem::Send("OpenDoor");                     // Sender keeps its last value
//   int id = Vantor::MessageSystem::Subscribe([](const std::string& name) { ... });
//   Vantor::MessageSystem::Unsubscribe(id);
//
// Send records the message name and data (and the sender in the three-argument form), then calls
// every subscribed handler synchronously, in subscription order, before it returns. The handlers
// are the ones subscribed when the delivery starts: subscriptions and removals made during a
// delivery count from the next message. Delivery is re-entrant: a handler may send another message,
// which is delivered completely (overwriting Message and Data) before the first delivery goes on.
// A name that nobody listens for has no effect; there is no registry of names and no error.
//
// Listeners in scene data are MessageEvent components (message_event.h). The bus's state lives for
// the run (one fh::Engine) and survives scene changes; a new Engine starts with a fresh bus.
// Main thread only.
#pragma once

#include <any>
#include <functional>
#include <string>

namespace fh {
class Component;
}

namespace Vantor {

class MessageSystem {
 public:
  using Handler = std::function<void(const std::string& message)>;

  /// The name of the message being (or last) delivered.
  static const std::string& Message();
  /// The data of that message; empty when none was given.
  static const std::any& Data();
  /// The sender of the last message sent with a sender; nullptr when none, or once it is destroyed.
  static fh::Component* Sender();

  /// Sets Sender, then sends as below.
  static void Send(fh::Component* sender, const std::string& message, std::any data = {});
  static void Send(const std::string& message, std::any data = {});

  /// OnMessage: adds a handler; returns an id for Unsubscribe.
  static int Subscribe(Handler handler);
  static void Unsubscribe(int id);
};

/// The same as MessageSystem::Send(sender, message, data), for callers that hold no bus.
class MessageSystemHelper {
 public:
  static void Send(fh::Component* sender, const std::string& message, std::any data = {});
};

}  // namespace Vantor
