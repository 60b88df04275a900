// HttpHeaders: an ordered list of HTTP header fields (name, value).
//
// Names keep the letter case they were given or received with, and the order is kept, so a
// response's headers read exactly as the server sent them. Every lookup compares names without
// regard to letter case ("etag", "ETag" and "ETAG" are the same field), as HTTP does.
//
// `UpperCaseMap()` gives the same fields the way the engine's old-style request API gave them: a
// map whose keys are the names in upper case ("ETAG", "CONTENT-TYPE"). Callers written against
// that API look names up in upper case and find them there; repeated fields are joined with ", ".
#pragma once

#include <cstddef>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace fh {

struct HttpHeader {
  std::string name;
  std::string value;
  bool operator==(const HttpHeader&) const = default;
};

/// True when `a` and `b` are equal ignoring ASCII letter case.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

class HttpHeaders {
 public:
  HttpHeaders() = default;
  HttpHeaders(std::initializer_list<HttpHeader> fields) : fields_(fields) {}

  /// Appends a field, keeping any earlier one of the same name.
  void Add(std::string name, std::string value);
  /// Replaces the first field of that name (in place, taking the new name's case) and removes
  /// the others; appends when there is none.
  void Set(std::string name, std::string value);
  /// Removes every field of that name.
  void Remove(std::string_view name);

  /// The value of the first field of that name, or nullptr.
  const std::string* Find(std::string_view name) const;
  /// The value of the first field of that name, or "" when there is none.
  std::string Get(std::string_view name) const;
  bool Has(std::string_view name) const { return Find(name) != nullptr; }

  /// Keys upper-cased; values of repeated fields joined with ", " in order.
  std::map<std::string, std::string> UpperCaseMap() const;

  const std::vector<HttpHeader>& Fields() const { return fields_; }
  /// For edits in place; lookups see them at once.
  std::vector<HttpHeader>& Fields() { return fields_; }
  std::size_t Size() const { return fields_.size(); }
  bool Empty() const { return fields_.empty(); }
  void Clear() { fields_.clear(); }
  auto begin() const { return fields_.begin(); }
  auto end() const { return fields_.end(); }

  bool operator==(const HttpHeaders&) const = default;

 private:
  std::vector<HttpHeader> fields_;
};

}  // namespace fh
