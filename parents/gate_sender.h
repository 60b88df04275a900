// GateSender: the parental gate's pending request — nothing, a completion callback, or a token by
// which a requester recognises that a completion is its own.
//
//   MathUnlocker::Sender() = GateSender::Callback([] { OpenStore(); });   // run by the gate
//   MathUnlocker::Sender() = GateSender::Object(this);                    // identity token
//   MathUnlocker::Sender() = GateSender::Value("RateLink", url);          // a value token
//   if (MathUnlocker::Sender().Is(this)) ...                              // "is it mine?"
//
// Object tokens are weak: once the object is destroyed the sender reads as empty (nothing is
// pending for a requester that is gone). Value tokens are recognised by their kind and carry text.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace Vantor {

class GateSender {
 public:
  GateSender() = default;
  GateSender(std::nullptr_t) {}

  /// An empty function gives an empty sender.
  static GateSender Callback(std::function<void()> fn);
  /// A null object gives an empty sender.
  static GateSender Object(const fh::Object* object);
  static GateSender Value(std::string kind, std::string text);

  /// Nothing is pending (also when an object token has been destroyed).
  bool empty() const;
  explicit operator bool() const { return !empty(); }

  bool IsCallback() const { return kind_ == Kind::Callback; }
  /// The callback; an empty function for any other sender.
  const std::function<void()>& callback() const { return callback_; }
  /// An object token for exactly this (live) object.
  bool Is(const fh::Object* object) const;
  /// A value token of this kind.
  bool IsValue(std::string_view kind) const { return kind_ == Kind::Value && valueKind_ == kind; }
  /// A value token's text; empty otherwise.
  const std::string& text() const { return text_; }

 private:
  enum class Kind { None, Callback, Object, Value };
  Kind kind_ = Kind::None;
  std::function<void()> callback_;
  fh::Ref<fh::Object> object_;
  std::string valueKind_;
  std::string text_;
};

}  // namespace Vantor
