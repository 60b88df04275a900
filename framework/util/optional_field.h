// Scene-data fields that may be unset: std::optional<T>. A missing key or null leaves the field
// unset; any other value is read as a T.
#pragma once

#include <optional>

#include "platform/core/reflect.h"

template <class T>
struct fh::FieldTraits<std::optional<T>> {
  static std::string name() { return "Optional<" + fh::FieldTraits<T>::name() + ">"; }
  static void read(const fh::Json& j, std::optional<T>& v, fh::FieldReader& r) {
    if (j.is_null()) return void(v.reset());
    T value{};
    fh::FieldTraits<T>::read(j, value, r);
    v = std::move(value);
  }
  static void copy(const std::optional<T>& a, std::optional<T>& b, fh::CopyMap& m) {
    if (!a) return void(b.reset());
    T value{};
    fh::FieldTraits<T>::copy(*a, value, m);
    b = std::move(value);
  }
};
