// The newsletter endpoints of the stand-in maker server, the same cases on both storage back ends:
// SQLite (the default) and a real PostgreSQL started by the test.
#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "parents/email_address.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/support/maker_server_fixture.h"
#include "tests/tools/support/postgres_fixture.h"
#include "tests/tools/support/server_process.h"

namespace fh::test {
namespace {

// The parameter of the suite below: each of its tests runs once per value.
enum class Backend { kSqlite, kPostgres };

// Gives the last part of the test's name, such as ".../Sqlite"; gtest takes only letters, digits
// and underscores there.
std::string NameOf(const testing::TestParamInfo<Backend>& info) {
  return info.param == Backend::kSqlite ? "Sqlite" : "Postgres";
}

const std::string kForm = "application/x-www-form-urlencoded";

// Returns the HTTP status, or -1 when no answer came, so a lost connection fails a comparison with
// 200 or 400 instead of dereferencing an empty result.
int Post(httplib::Client& client, const std::string& path, const std::string& body) {
  auto r = client.Post(path, body, kForm);
  return r ? r->status : -1;
}

class Subscriptions : public testing::TestWithParam<Backend> {
 protected:
  // The order matters: the server needs the database's connection string when it starts, and the
  // client needs the server's address.
  void SetUp() override {
    if (GetParam() == Backend::kPostgres) {
      pg_ = std::make_unique<PostgresFixture>();
      // The skip leaves SetUp() here and gtest does not run the test body, so the accessors below
      // are never used on the empty pointers.
      if (!pg_->available()) GTEST_SKIP() << pg_->why();
    }
    // With SQLite pg_ is empty and the settings stay as the fixture made them, with a database
    // file in its own temporary folder.
    server_ = std::make_unique<MakerServerFixture>([this](maker::MakerServerDef& def) {
      if (pg_) def.postgres = pg_->conninfo();
    });
    client_ = std::make_unique<httplib::Client>(server_->base());
  }

  maker::MakerServer& server() { return server_->server(); }
  httplib::Client& client() { return *client_; }

  // Members are destroyed from the last to the first: the client, then the server, and the
  // database only once no server uses it.
  std::unique_ptr<PostgresFixture> pg_;
  std::unique_ptr<MakerServerFixture> server_;
  std::unique_ptr<httplib::Client> client_;
};

// A row is keyed by address and app together. The four sign-ups leave three rows: parent and other
// for fernhollow, and parent for pebble_bay.
TEST_P(Subscriptions, StoresOneRowPerAddressAndAppAndARepeatIsNoError) {
  auto subscribe = [&](const std::string& mail, const std::string& app) {
    return Post(client(), "/subscribe",
                "mail=" + mail + "&store=Google&language=English&system=Linux&device=desktop&name=" + app);
  };
  EXPECT_EQ(subscribe("parent%40example.org", "fernhollow"), 200);
  EXPECT_EQ(subscribe("parent%40example.org", "fernhollow"), 200);
  EXPECT_EQ(server().SubscriptionCount("fernhollow"), 1);
  EXPECT_EQ(subscribe("parent%40example.org", "pebble_bay"), 200);
  EXPECT_EQ(subscribe("other%40example.org", "fernhollow"), 200);
  EXPECT_EQ(server().SubscriptionCount("fernhollow"), 2);
  EXPECT_EQ(server().SubscriptionCount(), 3);
}

// A repeat without the optional fields once blanked them.
TEST_P(Subscriptions, ARepeatKeepsTheStoredFieldsItDoesNotGive) {
  ASSERT_EQ(Post(client(), "/subscribe",
                 "mail=parent%40example.org&store=Google&language=English&system=Linux&device=desktop&name="
                 "fernhollow"),
            200);
  // The repeat leaves out store and system and sends language empty; both ways count as not given,
  // so the three keep their values.
  ASSERT_EQ(Post(client(), "/subscribe", "mail=parent%40example.org&name=fernhollow&language=&device=tablet"),
            200);
  // The lookup takes the address as it was decoded from the form: "%40" was sent, "@" is stored.
  const auto row = server().FindSubscription("parent@example.org", "fernhollow");
  ASSERT_TRUE(row);
  EXPECT_EQ(row->store, "Google");
  EXPECT_EQ(row->language, "English");
  EXPECT_EQ(row->system, "Linux");
  EXPECT_EQ(row->device, "tablet");  // a new value replaces the stored one
}

TEST_P(Subscriptions, UnsubscribeForgetsTheRowOfThatAppOnlyAndARepeatIsNoError) {
  for (const char* app : {"fernhollow", "pebble_bay"})
    ASSERT_EQ(Post(client(), "/subscribe", std::string("mail=parent%40example.org&name=") + app), 200);
  EXPECT_EQ(Post(client(), "/unsubscribe", "mail=parent%40example.org&name=fernhollow"), 200);
  EXPECT_FALSE(server().FindSubscription("parent@example.org", "fernhollow"));
  EXPECT_TRUE(server().FindSubscription("parent@example.org", "pebble_bay"));
  // Not signed up (any more): the same answer, so it tells nobody whether an address was there.
  EXPECT_EQ(Post(client(), "/unsubscribe", "mail=parent%40example.org&name=fernhollow"), 200);
  EXPECT_EQ(Post(client(), "/unsubscribe", "mail=nobody%40example.org&name=fernhollow"), 200);
  // Malformed input is told apart from an unknown address: a bad address, or an app name that
  // decodes to "../x", gets 400.
  EXPECT_EQ(Post(client(), "/unsubscribe", "mail=not-an-address&name=fernhollow"), 400);
  EXPECT_EQ(Post(client(), "/unsubscribe", "mail=parent%40example.org&name=..%2Fx"), 400);
  // Only the pebble_bay row is left; the repeats and the refused requests changed nothing.
  EXPECT_EQ(server().SubscriptionCount(), 1);
}

// Two servers over one database, each taking sign-ups from several clients at once, some of them
// for the same address: every distinct row arrives, none twice.
TEST_P(Subscriptions, TwoServerProcessesWritingAtOnceLoseNothing) {
  TempDir dir;
  // Port 0 lets each process take a free port, so the two can share these arguments; the addresses
  // are read back through url().
  std::vector<std::string> args{"--content", MakerServerFixture::BuiltContent().string(), "--port", "0"};
  std::vector<std::string> env;
  if (pg_) {
    // The connection string goes through the environment, while the SQLite file is an argument.
    // Either way both processes get the same database.
    env.push_back("FH_MAKER_POSTGRES=" + pg_->conninfo());
  } else {
    args.insert(args.end(), {"--db", (dir / "shared.db").string()});
  }
  ServerProcess first(args, env), second(args, env);
  ASSERT_FALSE(first.url().empty());
  ASSERT_FALSE(second.url().empty());

  constexpr int kClientsPerServer = 4, kEach = 40;
  std::vector<std::thread> clients;
  // Sized before the threads start, so each one writes only its own element and no lock is needed.
  std::vector<int> failures(2 * kClientsPerServer, 0);
  for (int c = 0; c < 2 * kClientsPerServer; ++c) {
    // c is captured by value because the loop goes on changing it while the thread runs. Odd
    // clients use the first server, even ones the second.
    clients.emplace_back([&, c] {
      httplib::Client client(c % 2 ? first.url() : second.url());
      client.set_keep_alive(true);
      for (int i = 0; i < kEach; ++i) {
        const std::string mail = "p" + std::to_string(c) + "-" + std::to_string(i) + "%40example.org";
        failures[c] += Post(client, "/subscribe", "mail=" + mail + "&name=fernhollow") != 200;
        // All eight clients write this same row 40 times through both servers, each with its own
        // device value, so inserts and updates of one key meet.
        failures[c] += Post(client, "/subscribe",
                            "mail=shared%40example.org&name=fernhollow&device=d" + std::to_string(c)) != 200;
      }
    });
  }
  for (std::thread& t : clients) t.join();
  for (int f : failures) EXPECT_EQ(f, 0);

  std::string error;
  // Opens the storage directly, so the count comes from the database and not from either server.
  auto store = maker::OpenSubscriptions(
      {.sqliteFile = dir / "shared.db", .postgres = pg_ ? pg_->conninfo() : ""}, error);
  ASSERT_TRUE(store) << error;
  // 2 * 4 * 40 = 320 addresses of their own, plus the shared one, make 321.
  EXPECT_EQ(store->Count("fernhollow", error), 2 * kClientsPerServer * kEach + 1) << error;
}

INSTANTIATE_TEST_SUITE_P(Backends, Subscriptions, testing::Values(Backend::kSqlite, Backend::kPostgres),
                         NameOf);

// The server refused only addresses without "@" and took "a@b" or "parent@"; the app's own pattern
// decides now, so the app and the server never disagree.
TEST(SubscriptionAddresses, AreCheckedWithTheAppsOwnPattern) {
  MakerServerFixture server;
  httplib::Client client(server.base());
  // The same address twice: as the form sends it and as the server should decode it. "+" has to
  // travel as "%2B", since a bare "+" in a form means a space.
  struct Case {
    const char* encoded;
    const char* address;
    bool valid;
  };
  const Case cases[] = {
      {"parent%40example.org", "parent@example.org", true},
      {"Mum.Dad%2Bnews%40mail.example.co.uk", "Mum.Dad+news@mail.example.co.uk", true},
      {"a%40b", "a@b", false},
      {"parent%40", "parent@", false},
      {".parent%40example.org", ".parent@example.org", false},
      {"pa..rent%40example.org", "pa..rent@example.org", false},
      {"parent%40example.org%20x", "parent@example.org x", false},
  };
  for (const Case& c : cases) {
    // Checks the table against the app's function first, so a change of the pattern stops here and
    // is not taken for a server error.
    ASSERT_EQ(Vantor::IsValidEmailAddress(c.address), c.valid) << c.address;
    EXPECT_EQ(Post(client, "/subscribe", std::string("mail=") + c.encoded + "&name=fernhollow"),
              c.valid ? 200 : 400)
        << c.address;
    EXPECT_EQ(Post(client, "/unsubscribe", std::string("mail=") + c.encoded + "&name=fernhollow"),
              c.valid ? 200 : 400)
        << c.address;
  }
  // Zero for two reasons: the refused addresses were never stored, and each accepted one was
  // removed again by its /unsubscribe.
  EXPECT_EQ(server.server().SubscriptionCount(), 0);
}

}  // namespace
}  // namespace fh::test
