// Kill runner: the app's writers are killed with SIGKILL at random moments, and every file they
// keep must then be the old complete content or the new one, and read by the next start.
//
//   kill_runner                 # 1,000 kills (the long form)
//   kill_runner --rounds 100    # the test suite's short form
//   kill_runner --seed 7 --folder /tmp/k
//
// Each round forks a child that goes on from what the previous one left (as the next start of the
// app would) and writes, round after round, generations of: the preference store (with the parents
// data in it, as the parents' helper keeps it), the market cache's catalogue and versions files,
// and a photo. Every generation is self-checking (its number, a payload derived from it). The
// parent kills the child after a random 0-30 ms and reads everything back. A file that is damaged,
// of a mix of generations, older than one already seen, or that the preference store sets aside
// counts as corrupt. Prints the counts; exits 1 when any file was corrupt.
#include <signal.h>    // Required for: kill(), SIGKILL
#include <sys/wait.h>  // Required for: waitpid()
#include <unistd.h>    // Required for: fork(), usleep(), _exit()

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "parents/for_parents_data.h"
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/render/texture.h"
#include "promo/market_cache.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kParentsKey = "CorvelloForParentsData";

// A text of a few kilobytes that only generation `gen` has.
std::string Payload(int gen) {
  std::string s;
  std::mt19937 r{static_cast<unsigned>(gen)};
  for (int i = 0; i < 3000; ++i) s += char('a' + r() % 26);
  return s;
}

std::string CatalogueText(int gen) { return "gen " + std::to_string(gen) + "\n" + Payload(gen) + "\nend\n"; }

// The generation of a catalogue text, or -1 when it is not one whole generation.
int CatalogueGen(const std::string& text) {
  if (!text.starts_with("gen ")) return -1;
  const int gen = std::atoi(text.c_str() + 4);
  return text == CatalogueText(gen) ? gen : -1;
}

Vantor::ForParentsData ParentsData(int gen) {
  Vantor::ForParentsData d;
  d.dataSourceVersion = gen;
  d.apps.push_back({});
  d.apps.back().playMarket = "https://store.example/app/" + std::to_string(gen);
  d.apps.back().image = Payload(gen).substr(0, 400);
  return d;
}

fh::TexturePtr Photo(int gen) {
  const auto shade = static_cast<uint8_t>(gen % 200);
  return fh::Texture::Create({.width = 64 + gen % 7, .height = 48, .fill = {shade, 90, 40, 255}});
}

// The child: the writers, one generation after another, until killed.
[[noreturn]] void Write(const fs::path& folder) {
  fh::Log::SetConsole(false);
  fh::Prefs::Open(folder / "prefs.json");
  const Vantor::MarketCache cache(folder / "market");
  cache.Ensure();
  for (int gen = fh::Prefs::GetInt("gen", 0) + 1;; ++gen) {
    fh::Prefs::SetInt("gen", gen);
    fh::Prefs::SetString("payload", Payload(gen));
    fh::Prefs::SetString(kParentsKey, ParentsData(gen).ToJson());
    fh::Prefs::Save();
    cache.Write("marketplace", CatalogueText(gen));
    cache.WriteVersions({{"marketplace", "\"" + std::to_string(gen) + "\""}});
    fh::Files::WriteAtomic(folder / "photo.jpg", Photo(gen)->EncodeJpeg());
  }
}

struct Seen {
  int prefs = 0;
  int catalogue = 0;
  int versions = 0;
  int photo = 0;
};

// Reads every file back as the next start would; returns the number of corrupt ones.
int Check(const fs::path& folder, Seen& seen, int round) {
  int corrupt = 0;
  auto bad = [&](const char* what, const std::string& why) {
    std::fprintf(stderr, "kill_runner: round %d: %s %s\n", round, what, why.c_str());
    ++corrupt;
  };

  fh::Prefs::Open(folder / "prefs.json");
  if (fs::exists(folder / "prefs.json.corrupt")) {
    bad("prefs.json", "was set aside as damaged");
    fs::remove(folder / "prefs.json.corrupt");
  }
  const int gen = fh::Prefs::GetInt("gen", 0);
  if (gen < seen.prefs) bad("prefs.json", "went back from generation " + std::to_string(seen.prefs));
  if (gen > 0) {
    if (fh::Prefs::GetString("payload") != Payload(gen)) bad("prefs.json", "payload of another generation");
    const auto parents = Vantor::ForParentsData::Parse(fh::Prefs::GetString(kParentsKey));
    if (!parents || parents->ToJson() != ParentsData(gen).ToJson()) bad("prefs.json", "parents data damaged");
  }
  seen.prefs = gen;
  fh::Prefs::Close();

  const Vantor::MarketCache cache(folder / "market");
  if (cache.Exists("marketplace")) {
    const int g = CatalogueGen(cache.ReadText("marketplace", 1 << 20).value_or(""));
    if (g < 0) bad("market/marketplace", "is not one whole generation");
    if (g >= 0 && g < seen.catalogue) bad("market/marketplace", "went back");
    seen.catalogue = std::max(seen.catalogue, g);
  }
  if (cache.Exists("versions")) {
    const auto versions = cache.ReadVersions();
    const auto it = versions.find("marketplace");
    const int g = it == versions.end() ? -1 : std::atoi(it->second.c_str() + 1);
    if (g <= 0) bad("market/versions", "does not parse");
    if (g > 0 && g < seen.versions) bad("market/versions", "went back");
    seen.versions = std::max(seen.versions, g);
  }
  if (fs::exists(folder / "photo.jpg")) {
    const auto bytes = fh::Files::ReadBytes(folder / "photo.jpg");
    const fh::TexturePtr photo =
        bytes ? fh::Texture::Decode(std::span<const uint8_t>(*bytes), "photo.jpg") : nullptr;
    if (!photo || photo->Height() != 48) bad("photo.jpg", "does not decode");
  }
  return corrupt;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 1000;
  unsigned seed = std::random_device{}();
  fs::path folder;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--rounds") rounds = std::atoi(argv[i + 1]);
    if (a == "--seed") seed = unsigned(std::strtoul(argv[i + 1], nullptr, 10));
    if (a == "--folder") folder = argv[i + 1];
  }
  const bool ownFolder = folder.empty();
  if (ownFolder) folder = fs::temp_directory_path() / ("kill_runner." + std::to_string(getpid()));
  fs::create_directories(folder);
  fh::Log::SetConsole(false);
  std::mt19937 random(seed);
  std::printf("kill_runner: %d rounds, seed %u, in %s\n", rounds, seed, folder.string().c_str());

  Seen seen;
  int corrupt = 0;
  int kills = 0;
  for (int round = 0; round < rounds; ++round) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) {
      std::perror("kill_runner: fork");
      return 2;
    }
    if (child == 0) Write(folder);
    usleep(useconds_t(random() % 30000));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) ++kills;
    corrupt += Check(folder, seen, round);
  }
  std::printf("kill_runner: %d kills, last generations: prefs %d, catalogue %d, versions %d\n", kills,
              seen.prefs, seen.catalogue, seen.versions);
  std::printf("kill_runner: %d corrupt files\n", corrupt);
  if (ownFolder) fs::remove_all(folder);
  return corrupt == 0 ? 0 : 1;
}
