// The built pictures and sounds, read back through the engine's own decoders, and the build
// scripts' behaviour on broken sources.
#include <gtest/gtest.h>
#include <sys/wait.h>  // Required for: WEXITSTATUS()

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/audio/audio_clip_loader.h"
#include "platform/core/log.h"
#include "platform/render/sprite_set.h"
#include "platform/render/texture.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Sources lie under kArt and kSounds and the built output under kContent; the tests pair the two
// by file stem.
const fs::path kArt = FH_ART_DIR;
const fs::path kSounds = FH_SOUNDS_DIR;
const fs::path kContent = FH_CONTENT_DIR;

// The extension includes its dot and must match exactly. The result is sorted because directory
// iteration has no fixed order, and a folder that does not exist makes the iterator throw.
std::vector<fs::path> FilesUnder(const fs::path& folder, const std::string& extension, bool recursive) {
  std::vector<fs::path> found;
  auto take = [&](const fs::directory_entry& e) {
    if (e.is_regular_file() && e.path().extension() == extension) found.push_back(e.path());
  };
  if (recursive) {
    for (const auto& e : fs::recursive_directory_iterator(folder)) take(e);
  } else {
    for (const auto& e : fs::directory_iterator(folder)) take(e);
  }
  std::sort(found.begin(), found.end());
  return found;
}

// A file that cannot be opened gives an empty vector, so a missing picture shows up as a failed
// decode in the caller.
std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Design {
  int width = 0;
  int height = 0;
  std::optional<fh::Vec2> pivot;  // as written on the root element, when there is one
};

// The designed size of a picture: its root's width and height, whole pixels.
std::optional<Design> ReadDesign(const fs::path& svg) {
  pugi::xml_document doc;
  if (!doc.load_file(svg.c_str())) return std::nullopt;
  // When the root is not an svg element this is a null node. Its attributes read as empty text,
  // which the size check below refuses.
  pugi::xml_node root = doc.child("svg");
  // Accepts digits with an optional "px": "10" and "10px" both give 10, while "10.5", "50%", "-3"
  // and an empty text are refused, and "0" fails the last check.
  auto whole = [](const char* text, int& out) {
    std::string s = text;
    if (s.ends_with("px")) s.resize(s.size() - 2);
    if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos) return false;
    out = std::stoi(s);
    return out > 0;
  };
  Design d;
  if (!whole(root.attribute("width").value(), d.width) ||
      !whole(root.attribute("height").value(), d.height)) {
    return std::nullopt;
  }
  // The attribute is looked up by its literal prefixed name, since pugixml does not resolve
  // namespaces. Unless two numbers can be read from it the pivot stays empty, and the caller then
  // expects the centre.
  if (pugi::xml_attribute p = root.attribute("fh:pivot")) {
    std::istringstream in(p.value());
    fh::Vec2 v;
    if (in >> v.x >> v.y) d.pivot = v;
  }
  return d;
}

// An exit code of -1 means that the pipe could not be opened or that the command did not exit
// normally, for instance because a signal ended it.
struct CommandResult {
  int exitCode = -1;
  std::string output;
};

// Runs a shell command, capturing what it prints on either stream.
CommandResult RunCommand(const std::string& command) {
  CommandResult r;
  // popen hands back standard output alone; the redirection adds the error stream, where messages
  // about a failed conversion may be printed.
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return r;
  char buffer[512];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) r.output.append(buffer, n);
  // pclose waits for the command and yields its wait status. The output has been read to its end
  // by now, so a command that prints a lot is not held up by a full pipe.
  int status = pclose(pipe);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// Single quotes keep spaces and other shell characters in a path literal; the path must not
// contain a single quote itself.
std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// Full scale 1.0 gives 0 dB and 0.5 gives about -6. The floor of 1e-9 turns silence into -180
// instead of minus infinity.
double Db(double amplitude) { return 20.0 * std::log10(std::max(amplitude, 1e-9)); }

}  // namespace

TEST(Pictures, EverySourceIsRenderedAtItsDesignedSizeAndTwiceThat) {
  fh::Log::SetConsole(false);
  const auto sources = FilesUnder(kArt, ".svg", true);
  // Without this an empty folder would pass, as the loop would have nothing to check.
  ASSERT_FALSE(sources.empty());
  for (const fs::path& svg : sources) {
    SCOPED_TRACE(svg.string());
    const auto design = ReadDesign(svg);
    ASSERT_TRUE(design) << "the root needs a whole-pixel width and height";
    // The subfolder of a source does not carry over to the output, so pictures need distinct names
    // across the whole art tree.
    const std::string name = svg.stem().string();
    for (int zoom : {1, 2}) {
      // A leaf.svg designed 10 wide is expected as 1x/leaf.png with 10 pixels and 2x/leaf.png with
      // 20.
      const fs::path png = kContent / "Sprites" / (std::to_string(zoom) + "x") / (name + ".png");
      const auto texture = fh::Texture::Decode(ReadBytes(png), png.string());
      ASSERT_TRUE(texture) << png;
      EXPECT_EQ(texture->Width(), design->width * zoom) << png;
      EXPECT_EQ(texture->Height(), design->height * zoom) << png;
      // A picture that lost its shapes (a dangling gradient or clip, a shape outside the page)
      // still renders, as a transparent rectangle.
      const auto pixels = texture->Pixels();
      // Nearly transparent pixels, with an alpha of 16 or less, do not count as visible. More than
      // a fiftieth must be visible: over 200 in a picture of 100 x 100.
      const auto visible =
          std::count_if(pixels.begin(), pixels.end(), [](fh::Color32 c) { return c.a > 16; });
      EXPECT_GT(visible, static_cast<long>(pixels.size() / 50)) << png << " is almost empty";
    }
  }
}

TEST(Pictures, BothSetsGiveEverySpriteTheSameWorldSizeAndPivot) {
  fh::Log::SetConsole(false);
  const auto x1 = fh::SpriteSet::Load(kContent / "Sprites", fh::SpriteResolution::X1);
  const auto x2 = fh::SpriteSet::Load(kContent / "Sprites", fh::SpriteResolution::X2);
  ASSERT_TRUE(x1 && x2);
  bool someCustomPivot = false;
  for (const fs::path& svg : FilesUnder(kArt, ".svg", true)) {
    const std::string name = svg.stem().string();
    SCOPED_TRACE(name);
    const auto a = x1->Find(name);
    const auto b = x2->Find(name);
    ASSERT_TRUE(a && b);
    // Twice the pixels at twice the density cancel out: a design 50 wide is 50 pixels at 100 per
    // unit or 100 pixels at 200 per unit, 0.5 units either way.
    EXPECT_FLOAT_EQ(a->pixelsPerUnit, 100.0f);
    EXPECT_FLOAT_EQ(b->pixelsPerUnit, 200.0f);
    EXPECT_FLOAT_EQ(a->WorldSize().x, b->WorldSize().x);
    EXPECT_FLOAT_EQ(a->WorldSize().y, b->WorldSize().y);
    const fh::Vec2 expected = ReadDesign(svg)->pivot.value_or(fh::Vec2{0.5f, 0.5f});
    // Remembers whether any source asks for a pivot off the centre. If none did, the comparisons
    // below would hold even for a build that ignored pivots.
    someCustomPivot = someCustomPivot || expected != fh::Vec2{0.5f, 0.5f};
    for (const auto& s : {a, b}) {
      EXPECT_FLOAT_EQ(s->pivot.x, expected.x);
      EXPECT_FLOAT_EQ(s->pivot.y, expected.y);
    }
  }
  EXPECT_TRUE(someCustomPivot) << "the manifest's pivots were never exercised";
}

TEST(Sounds, EveryRecipeGivesADecodableSoundAtAQuietUnclippedLevel) {
  fh::Log::SetConsole(false);
  struct Kind {
    const char* folder;
    const char* extension;
    int channels;
  };
  int checked = 0;
  // Effects are expected as mono WAV files and music as stereo OGG files.
  for (const Kind kind : {Kind{"effects", ".wav", 1}, Kind{"music", ".ogg", 2}}) {
    for (const fs::path& recipe : FilesUnder(kSounds / kind.folder, ".sh", false)) {
      const fs::path file = kContent / "Sounds" / (recipe.stem().string() + kind.extension);
      SCOPED_TRACE(file.string());
      const auto clip = fh::LoadAudioClipFile(file);
      ASSERT_TRUE(clip);
      EXPECT_EQ(clip->Channels(), kind.channels);
      EXPECT_EQ(clip->Frequency(), 44100);
      // Samples() counts per channel, so the buffer is multiplied out: one second of stereo at
      // 44100 Hz takes 88200 floats.
      std::vector<float> samples(static_cast<size_t>(clip->Samples()) * clip->Channels());
      ASSERT_TRUE(clip->GetData(samples, 0));
      double peak = 0;
      for (float s : samples) peak = std::max(peak, static_cast<double>(std::fabs(s)));
      // Effects sit near -12 dBFS and music a little lower: far from clipping, clearly audible.
      EXPECT_LT(Db(peak), -6.0);
      // Together the two limits keep the peak amplitude between 0.1 and about 0.5.
      EXPECT_GT(Db(peak), -20.0);
      // Faded in and out: no click where the sound starts, ends or loops.
      EXPECT_LT(std::fabs(samples.front()), 0.01f);
      EXPECT_LT(std::fabs(samples.back()), 0.01f);
      ++checked;
    }
  }
  // Fails when neither folder held a recipe, in which case the loops checked nothing.
  EXPECT_GT(checked, 0);
}

// A source that cannot be converted fails its step and names the file; nothing is left behind
// that a later build would take for finished output.
TEST(Conversion, BrokenSourcesFailNamingTheFile) {
  struct Case {
    const char* what;
    const char* fileName;
    const char* content;
    // A plain function pointer. The lambdas below convert to it because they capture nothing; the
    // folders they use are at namespace scope.
    std::string (*command)(const fs::path& source, const fs::path& out);
    const char* outName;
  };
  const auto render = [](const fs::path& src, const fs::path& out) {
    return "bash " + Quoted(kArt / "render.sh") + " " + Quoted(src) + " " + Quoted(out) + " 2";
  };
  const auto sound = [](const fs::path& src, const fs::path& out) {
    return "bash " + Quoted(kSounds / "make.sh") + " " + Quoted(src) + " " + Quoted(out);
  };
  // The manifest script is given folders rather than files, so the parents of both paths are
  // passed: for twig.svg, OUT_DIR is the folder out/1x. CMake needs the -D definitions ahead of
  // -P.
  const auto manifest = [](const fs::path& src, const fs::path& out) {
    return std::string(FH_CMAKE_COMMAND) + " -DART_DIR=" + Quoted(src.parent_path()) +
           " -DOUT_DIR=" + Quoted(out.parent_path()) + " -P " + Quoted(kArt / "manifest.cmake");
  };
  const Case cases[] = {
      {"unclosed element", "leaf.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><rect",
       render, "leaf.png"},
      {"not an svg at all", "stone.svg", "PNG? no, just words", render, "stone.png"},
      {"a sox effect that does not exist", "buzz.sh",
       "tone a.wav 0.1 440\nshape b.wav a.wav wobble 3\nfinish b.wav\n", sound, "buzz.wav"},
      {"a recipe that never finishes", "hum.sh", "tone a.wav 0.1 440\n", sound, "hum.ogg"},
      {"a pivot outside the picture", "twig.svg",
       "<svg xmlns='http://www.w3.org/2000/svg' xmlns:fh='urn:fernhollow:art' fh:pivot=\"1.5 0\" width='4' "
       "height='4'/>",
       manifest, "1x/sprites.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own folder, so output of an earlier case cannot affect the checks at the
    // end.
    fh::test::TempDir dir;
    const fs::path source = dir / "in" / c.fileName;
    const fs::path out = dir / "out" / c.outName;
    fs::create_directories(source.parent_path());
    // The output folder exists beforehand, so the failure cannot come from a missing folder.
    fs::create_directories(out.parent_path());
    // The temporary stream closes at the end of this statement, so the content is on disk before
    // the command reads it.
    std::ofstream(source) << c.content;
    const CommandResult run = RunCommand(c.command(source, out));
    EXPECT_NE(run.exitCode, 0) << run.output;
    // A non-zero exit alone could also come from a missing tool; the message ties the failure to
    // this source.
    EXPECT_NE(run.output.find("content: cannot convert " + source.string() + ":"), std::string::npos)
        << run.output;
    EXPECT_FALSE(fs::exists(out));
    EXPECT_FALSE(fs::exists(out.string() + ".part"));
  }
}
