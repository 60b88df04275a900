// Damaged stored data: the files the app reads at start are replaced by random bytes, a truncated
// copy, an empty file or a 50 MB file, and the real app is started on it. It must start and run,
// name the damaged file by its place in the data folder (never by a path in the home), keep the
// bad copy aside where the store does so, and leave a folder that the next start reads without
// complaint. (The market cache and the parents data are read by components that no shipped scene
// holds yet; their damaged copies are tested with those components.)
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>

#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

using Outcome = fh::test::CommandOutcome;

Outcome RunApp(const fs::path& data) {
  return fh::test::RunCommand(std::string(FERNHOLLOW_EXE) + " --headless --frames 400 --data-dir '" +
                              data.string() + "' 2>&1");
}

std::string Read(const fs::path& f) {
  std::ifstream in(f, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Error lines of `output` that name `file`.
int ErrorsNaming(const std::string& output, const std::string& file) {
  int count = 0;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);)
    if (line.find("[Error]") != std::string::npos && line.find(file) != std::string::npos) ++count;
  return count;
}

void Write(const fs::path& f, const std::string& bytes) {
  fs::create_directories(f.parent_path());
  std::ofstream(f, std::ios::binary | std::ios::trunc) << bytes;
}

// What a folder holds after some use: preferences with the parents data, a market cache, a log.
void Lay(const fs::path& data) {
  Write(data / "prefs.json",
        R"({"prefs": 1, "values": {"first_start": {"int": 1}, "RateUs": {"int": 2},
            "CorvelloForParentsData": {"string": "{\"dataSourceVersion\":3,\"apps\":[]}"},
            "CorvelloForParentsDataVersion": {"int": 3}}})");
  Write(data / "market" / "marketplace", R"(<marketplace bannerShowPeriod="5">
      <category id="games"><banner id="moss_kitchen" url="https://store.example/moss" src="http://127.0.0.1:1/m.png"/></category>
    </marketplace>)");
  Write(data / "market" / "versions", R"({"marketplace": "\"c1\"", "moss_kitchen": "\"p1\""})");
  Write(data / "debug_log.txt", "\n\n=============== Game started ================\n\n");
}

struct Damage {
  const char* name;
  std::function<std::string(const std::string& original)> bytes;
};

const Damage kDamages[] = {
    {"RandomBytes",
     [](const std::string&) {
       std::mt19937 r(7);
       std::string s(4096, '\0');
       for (char& c : s) c = char(r());
       return s;
     }},
    {"Truncated", [](const std::string& o) { return o.substr(0, o.size() / 2); }},
    {"Empty", [](const std::string&) { return std::string(); }},
    {"FiftyMegabytes",
     [](const std::string& o) {
       std::string s = o;
       s.resize(50u << 20, 'x');
       return s;
     }},
};

const char* const kFiles[] = {"prefs.json"};

void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

class CorruptData : public testing::TestWithParam<std::tuple<const char*, Damage>> {};

TEST_P(CorruptData, TheAppStartsNamesTheFileAndTheNextStartIsClean) {
  const auto& [file, damage] = GetParam();
  fh::test::TempDir data;
  Lay(data.path());
  Write(data / file, damage.bytes(Read(data / file)));

  const Outcome first = RunApp(data.path());
  EXPECT_EQ(first.code, 0) << first.output;
  EXPECT_GE(ErrorsNaming(first.output, file), 1) << "the damaged file is named\n" << first.output;
  EXPECT_TRUE(fs::exists(data / (std::string(file) + ".corrupt"))) << "the bad copy is kept aside";
  EXPECT_EQ(first.output.find(fs::path(getenv("HOME") ? getenv("HOME") : "/root").string() + "/"),
            std::string::npos)
      << first.output;

  const Outcome second = RunApp(data.path());
  EXPECT_EQ(second.code, 0) << second.output;
  EXPECT_EQ(ErrorsNaming(second.output, file), 0) << second.output;
}

INSTANTIATE_TEST_SUITE_P(Files, CorruptData,
                         testing::Combine(testing::ValuesIn(kFiles), testing::ValuesIn(kDamages)),
                         [](const auto& i) {
                           std::string f = std::get<0>(i.param);
                           for (char& c : f)
                             if (c == '/' || c == '.') c = '_';
                           return f + "_" + std::get<1>(i.param).name;
                         });

}  // namespace
