/*
 * Builds the gate's pending request in one of its forms and answers whether something is pending
 * and whose it is. The factories fill only the fields of their own kind, and unusable input leaves
 * the sender at None, so it reads as empty.
 */
#include "parents/gate_sender.h"

namespace Vantor {

GateSender GateSender::Callback(std::function<void()> fn) {
  GateSender s;
  if (!fn) return s;
  s.kind_ = Kind::Callback;
  s.callback_ = std::move(fn);
  return s;
}

GateSender GateSender::Object(const fh::Object* object) {
  GateSender s;
  if (!object || !object->alive()) return s;
  s.kind_ = Kind::Object;
  // The const is cast away only because the reference type holds a non-const object; the token is
  // used for comparison.
  s.object_ = const_cast<fh::Object*>(object);
  return s;
}

GateSender GateSender::Value(std::string kind, std::string text) {
  GateSender s;
  s.kind_ = Kind::Value;
  s.valueKind_ = std::move(kind);
  s.text_ = std::move(text);
  return s;
}

bool GateSender::empty() const {
  switch (kind_) {
    case Kind::None:
      return true;
    case Kind::Object:
      return !object_;
    default:
      return false;
  }
}

// The null test matters: the reference of a destroyed object yields null too and would otherwise
// match a null argument.
bool GateSender::Is(const fh::Object* object) const {
  return kind_ == Kind::Object && object != nullptr && object_.get() == object;
}

}  // namespace Vantor
