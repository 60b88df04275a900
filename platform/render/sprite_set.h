// SpriteSet: the named sprites of one folder, looked up by name or by number.
//
// A set is a folder of PNG files. Without a manifest every PNG becomes one sprite covering the
// whole picture, named after the file without ".png", pivot at the centre, 100 pixels per unit,
// numbered 0, 1, 2 ... in name order.
//
// An optional manifest "sprites.json" in the folder (JSON, comments allowed) sets defaults and
// describes sprites, including several cut from one atlas picture:
//   {
//     "pixelsPerUnit": 100,                  // default for every sprite
//     "pivot": [0.5, 0.5],                   // default, normalized, (0, 0) bottom-left
//     "sprites": [
//       { "name": "acorn", "file": "atlas.png", "rect": [0, 0, 64, 64],   // pixels, top-left
//         "pivot": [0.5, 0], "pixelsPerUnit": 200, "id": 7 }
//     ]
//   }
// "file" defaults to name + ".png", "rect" to the whole picture, "id" to the next free number
// after the listed ones. PNGs that no entry names still become whole-picture sprites.
//
// The app ships two sets of the same sprites, "1x" and "2x" (twice the pixels, twice the pixels
// per unit, so world sizes agree), as folders under one resource root; the caller chooses.
// Bad entries (missing picture, rect outside it, duplicate name or id) are logged with the folder
// and skipped; a missing folder gives nullptr. Pictures are read at once but decoded the first
// time they are drawn or read (Texture::DecodeWhenUsed): a picture whose header is refused is
// skipped at load, one whose data is damaged behind a good header is logged when first used and
// shows as transparent.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/sprite.h"

namespace fh {

enum class SpriteResolution { X1, X2 };

/// "1x" or "2x".
std::string_view ToString(SpriteResolution r);

class SpriteSet {
 public:
  /// The set in `folder`; nullptr (logged) when it is not a readable folder.
  static std::shared_ptr<SpriteSet> Load(const std::filesystem::path& folder);
  /// The set `root`/"1x" or `root`/"2x".
  static std::shared_ptr<SpriteSet> Load(const std::filesystem::path& root, SpriteResolution resolution);

  /// The folder's name ("1x", "2x", ...).
  const std::string& Name() const { return name_; }
  size_t Size() const { return sprites_.size(); }
  /// Every sprite, in id order.
  const std::vector<SpritePtr>& Sprites() const { return sprites_; }

  /// nullptr when absent.
  SpritePtr Find(std::string_view name) const;
  SpritePtr Find(int id) const;
  /// The sprite's id, -1 when absent.
  int IdOf(std::string_view name) const;

 private:
  std::string name_;
  std::vector<SpritePtr> sprites_;
  std::unordered_map<std::string, SpritePtr> byName_;
  std::unordered_map<int, SpritePtr> byId_;
};

}  // namespace fh
