/*
 * Writes small pictures, and sometimes a JSON manifest, into a temporary folder, loads it as a
 * sprite set and checks the sprites that come out. Without a usable manifest a picture becomes one
 * whole sprite; manifest entries can cut rectangles and set id, pivot and scale. Everything must
 * be on disk before the load, and where log lines are counted the capture must start before it
 * too.
 */
#include "platform/render/sprite_set.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/platform/render/log_capture.h"
#include "tests/support/temp_dir.h"

namespace fh {
namespace {

namespace fs = std::filesystem;

void WritePng(const fs::path& file, int w, int h, Color32 c = {255, 0, 0, 255}) {
  fs::create_directories(file.parent_path());
  std::vector<uint8_t> png = Texture::Create({.width = w, .height = h, .fill = c})->EncodePng();
  // The stream is a temporary, so the file is flushed and closed when this statement ends, before
  // a test loads it.
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
}

void WriteText(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

TEST(SpriteSet, FolderOfPicturesGivesWholePictureSpritesNumberedByName) {
  test::TempDir root;
  WritePng(root / "1x" / "tree.png", 40, 20);
  WritePng(root / "1x" / "acorn.png", 10, 10);
  WritePng(root / "2x" / "acorn.png", 20, 20);
  WriteText(root / "1x" / "notes.txt", "not a picture");

  std::shared_ptr<SpriteSet> set = SpriteSet::Load(root.path(), SpriteResolution::X1);
  ASSERT_TRUE(set);
  EXPECT_EQ(set->Name(), "1x");
  ASSERT_EQ(set->Size(), 2u);
  SpritePtr tree = set->Find("tree");
  ASSERT_TRUE(tree);
  // Ids follow the sorted names, not the order of writing: acorn is 0 and tree is 1, though tree
  // was written first.
  EXPECT_EQ(tree->id, 1);
  EXPECT_EQ(set->Find(0)->name, "acorn");
  EXPECT_EQ(tree->rect, (Rect{0, 0, 40, 20}));
  EXPECT_EQ(tree->pivot, (Vec2{0.5f, 0.5f}));
  // With no manifest, 100 pixels make one unit: 40 / 100 = 0.4 and 20 / 100 = 0.2.
  EXPECT_EQ(tree->WorldSize(), (Vec2{0.4f, 0.2f}));
  // Must come before the GetPixel below, because reading a pixel decodes the picture.
  EXPECT_FALSE(tree->texture->Decoded()) << "a picture is decoded when first drawn, not at load";
  EXPECT_EQ(tree->texture->GetPixel(39, 19), (Color32{255, 0, 0, 255}));
  EXPECT_FALSE(set->Find("missing"));
  EXPECT_FALSE(set->Find(5));
  EXPECT_EQ(set->IdOf("missing"), -1);

  std::shared_ptr<SpriteSet> x2 = SpriteSet::Load(root.path(), SpriteResolution::X2);
  ASSERT_TRUE(x2);
  EXPECT_EQ(x2->Find("acorn")->texture->Width(), 20);
}

TEST(SpriteSet, ManifestCutsAnAtlasAndSetsPivotScaleAndIds) {
  test::TempDir dir;
  WritePng(dir / "atlas.png", 64, 32);
  WritePng(dir / "sun.png", 8, 8);
  WriteText(dir / "sprites.json", R"({
    // defaults for every sprite
    "pixelsPerUnit": 32, "pivot": [0.5, 0],
    "sprites": [
      {"name": "leaf", "file": "atlas.png", "rect": [0, 0, 32, 32], "id": 10},
      {"name": "berry", "file": "atlas.png", "rect": [32, 16, 16, 16], "pivot": [0, 1], "pixelsPerUnit": 16},
      {"name": "outside", "file": "atlas.png", "rect": [60, 0, 16, 16]},
      {"name": "ghost", "file": "ghost.png"},
      {"name": "climb", "file": "../atlas.png"},
      {"name": "leaf", "file": "atlas.png", "id": 3},
      {"pivot": [0, 0]}
    ]
  })");
  test::LogCapture log;
  std::shared_ptr<SpriteSet> set = SpriteSet::Load(dir.path());
  ASSERT_TRUE(set);

  SpritePtr leaf = set->Find("leaf");
  ASSERT_TRUE(leaf);
  EXPECT_EQ(leaf->id, 10);
  EXPECT_EQ(leaf->pivot, (Vec2{0.5f, 0}));
  // 32 pixels at the manifest's 32 per unit give 1. In the 64x32 atlas the same rectangle spans 32
  // / 64 = 0.5 by 32 / 32 = 1.
  EXPECT_EQ(leaf->WorldSize(), (Vec2{1, 1}));
  EXPECT_EQ(leaf->Uv(), (Rect{0, 0, 0.5f, 1}));

  SpritePtr berry = set->Find("berry");
  ASSERT_TRUE(berry);
  EXPECT_EQ(berry->id, 11) << "unnumbered entries follow the highest listed id";
  EXPECT_EQ(berry->texture, leaf->texture) << "one atlas picture is shared";
  EXPECT_EQ(berry->rect, (Rect{32, 16, 16, 16}));
  // 16 pixels at 16 per unit make a 1x1 sprite, and pivot (0, 1) puts its lower edge at 0 - 1 * 1
  // = -1.
  EXPECT_EQ(berry->WorldMin(), (Vec2{0, -1}));

  // The picture no entry names joins as a whole sprite with the manifest's defaults.
  SpritePtr sun = set->Find("sun");
  ASSERT_TRUE(sun);
  EXPECT_EQ(sun->pixelsPerUnit, 32);
  EXPECT_EQ(set->Find(sun->id), sun);

  // These are leaf, berry and sun. Entries name atlas.png, so it does not join as a whole sprite,
  // and the second leaf does not replace the first.
  EXPECT_EQ(set->Size(), 3u);
  // outside rect, missing picture, climbing path, duplicate name, nameless entry
  EXPECT_EQ(log.Lines().size(), 5u) << log.All();
  for (const std::string& line : log.Lines())
    EXPECT_NE(line.find(dir.path().string()), std::string::npos) << line;
}

TEST(SpriteSet, BrokenManifestFallsBackToThePicturesAndAMissingFolderIsAbsent) {
  test::TempDir dir;
  WritePng(dir / "a.png", 4, 4);
  WriteText(dir / "sprites.json", "{ not json");
  test::LogCapture log;
  std::shared_ptr<SpriteSet> set = SpriteSet::Load(dir.path());
  ASSERT_TRUE(set);
  EXPECT_TRUE(set->Find("a"));
  EXPECT_FALSE(SpriteSet::Load(dir / "nowhere"));
  // Two lines over both loads: the broken manifest and the absent folder.
  EXPECT_EQ(log.Lines().size(), 2u) << log.All();
}

}  // namespace
}  // namespace fh
