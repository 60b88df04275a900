/*
 * Keeps header fields in one vector, in the order they were added, and searches it from the front.
 * Set, Remove and Find compare names through EqualsIgnoreCase, so they agree on which fields are
 * the same. UpperCaseMap builds a separate copy that later edits do not reach.
 */
#include "platform/net/http_headers.h"

#include <algorithm>
#include <cctype>

namespace fh {

namespace {

// The cast is needed because std::tolower is undefined for negative values other than EOF.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

}  // namespace

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  // The size test comes first because std::equal reads as many characters from `b` as `a` has.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

void HttpHeaders::Add(std::string name, std::string value) {
  fields_.push_back({std::move(name), std::move(value)});
}

void HttpHeaders::Set(std::string name, std::string value) {
  auto first = std::find_if(fields_.begin(), fields_.end(),
                            [&](const HttpHeader& h) { return EqualsIgnoreCase(h.name, name); });
  if (first == fields_.end()) {
    Add(std::move(name), std::move(value));
    return;
  }
  // Later duplicates go first so that `first` stays valid.
  fields_.erase(std::remove_if(first + 1, fields_.end(),
                               [&](const HttpHeader& h) { return EqualsIgnoreCase(h.name, name); }),
                fields_.end());
  // Moved only now, since the lambdas above still read `name`.
  first->name = std::move(name);
  first->value = std::move(value);
}

void HttpHeaders::Remove(std::string_view name) {
  std::erase_if(fields_, [&](const HttpHeader& h) { return EqualsIgnoreCase(h.name, name); });
}

// The pointer leads into `fields_`, so adding or removing fields can invalidate it.
const std::string* HttpHeaders::Find(std::string_view name) const {
  for (const HttpHeader& h : fields_) {
    if (EqualsIgnoreCase(h.name, name)) return &h.value;
  }
  return nullptr;
}

std::string HttpHeaders::Get(std::string_view name) const {
  const std::string* v = Find(name);
  return v ? *v : std::string();
}

std::map<std::string, std::string> HttpHeaders::UpperCaseMap() const {
  std::map<std::string, std::string> map;
  for (const HttpHeader& h : fields_) {
    std::string key = h.name;
    std::transform(key.begin(), key.end(), key.begin(), Upper);
    // A repeated name leaves the stored value alone and is appended: "a" then "b" gives "a, b".
    auto [it, inserted] = map.try_emplace(std::move(key), h.value);
    if (!inserted) it->second += ", " + h.value;
  }
  return map;
}

}  // namespace fh
