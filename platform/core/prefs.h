// Prefs: the persistent key -> integer, float or string store ("first_start", "RateUs", ...).
//
//   fh::Prefs::SetInt("RateUs", 4);
//   int rated = fh::Prefs::GetInt("RateUs", 0);     // 4
//   fh::Prefs::GetString("RateUs", "none");         // "none": a type mismatch reads as the default
//   fh::Prefs::Save();
//
// One store is open at a time, kept in memory and written to one file: Open(path) chooses it; the
// first use without an Open opens "prefs.json" in the persistent data folder (fh::Paths). Changes
// reach the disk on Save() and on Close() (the app calls it at quit); both replace the file
// atomically (fh::Files::WriteAtomic), so a crash leaves the previous save or the new one. A save
// that fails (a full disk, or a store grown past the read cap fh::Files::kMaxFileBytes, which the
// next start could not load) is logged, keeps the last saved file and leaves the values in memory.
//
// The file is compact JSON that keeps each value's type:
//   {"prefs": 1, "values": {"RateUs": {"int": 4}, "volume": {"float": 0.5}, "name": {"string": "x"}}}
// Non-finite floats are stored as the strings "nan", "inf" and "-inf".
//
// A file that cannot be read as such a store (damaged, truncated, hand-edited) is never half used:
// one error line names it, it is kept aside as "<file>.corrupt" (".corrupt.1", ... when that name
// is taken), and the store starts empty. A missing file is simply an empty store.
//
// Two running copies of the app each keep their values in memory; the last save wins whole (each
// write has a temporary file of its own), never a mix of the two.
//
// Strings are bytes; text that is not valid UTF-8 is saved with U+FFFD in place of the bad bytes.
// The store belongs to the run (run_context.h): the run's Engine closes it, saving, when it goes.
// Main thread only.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace fh {

class Prefs {
 public:
  // Store
  /// Saves pending changes of the open store, then opens the store kept at `file`.
  static void Open(const std::filesystem::path& file);
  /// Saves pending changes and forgets the store; the next use opens the default one again.
  static void Close();
  /// The file of the open store (opening the default one if none is open).
  static std::filesystem::path File();
  /// Writes the store to its file now. False when the write failed (logged; values stay in memory).
  static bool Save();

  // Values
  static bool HasKey(std::string_view key);
  /// The stored integer, or `defaultValue` when the key is missing or holds another type.
  static int GetInt(std::string_view key, int defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  /// Stores a value under `key`, replacing a value of any type.
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  // Testing
  /// The largest store file that is read or written, in bytes (fh::Files::kMaxFileBytes by
  /// default; 0 restores it). Tests lower it to show a store at its limit with a small file.
  static void SetSizeLimit(std::size_t bytes);
};

}  // namespace fh
