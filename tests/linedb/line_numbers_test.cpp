// The line's database: its connection, its tables, and the allocator's
// rules on the station's own journal and on the line's server alike.

#include <gtest/gtest.h>

#include <barrier>
#include <set>
#include <thread>

#include "commands/recipe_run.h"
#include "commands/serial_allocator.h"
#include "linedb/line_db.h"
#include "linedb/line_numbers.h"
#include "linedb/line_schema.h"
#include "linedb/pg_cluster.h"
#include "commands/allocator_script.h"
#include "settings/temp_dir.h"

namespace ombrel {
namespace {

using test_support::PgCluster;

constexpr int kEnglish = 1;

std::string scalar(LineDb& db, const std::string& sql, const std::vector<LineValue>& params = {}) {
  return db.exec(sql, params).at(0).at(0).value_or("NULL");
}

using testing::runAllocatorScript;
using testing::serialControls;

// A station's allocator on the line's server.
std::unique_ptr<SerialAllocator> station(const std::string& appDir, const std::string& serial, const char* direction,
                                         const PgCluster& cluster, const std::string& line, const char* name = "a") {
  return testing::stationAllocator(appDir, serial, direction, LineServer{cluster.conninfo(), line, name});
}

TEST(LineNumbers, TheAllocatorsRulesHoldOnItsJournalAndOnTheServer) {
  const struct {
    const char* name;
    const char* serial;
    const char* direction;
    const char* script;
    const char* shown;
  } cases[] = {
      {"fresh start up", "0099", "+", "t t next", "99 100 101"},
      {"fresh start down", "100", "-", "t t next", "100 99 98"},
      {"a given-back number is the next", "100", "+", "t t g=100 next t t", "100 101 100 100 102"},
      {"given back in the steps' order", "100", "-", "t t t g=98 g=100 t t t", "100 99 98 100 98 97"},
      {"committed and unknown never again", "5", "+", "t t c=5 u=6 t g=5 t", "5 6 7 8"},
      {"killed: held abandoned, next goes on", "100", "+", "t t c=100 restart=101 abandoned t",
       "100 101 abandoned:101, 102"},
      {"killed after the settings were saved", "100", "+", "t g=100 t t restart=102 abandoned t t",
       "100 100 101 abandoned:100,101, 102 103"},
      {"killed holding a given-back number", "100", "+", "t t g=100 restart=100 abandoned t t",
       "100 101 abandoned:101, 100 102"},
      {"range end at 2147483647", "2147483645", "+", "t t t g=2147483646 t t next",
       "2147483645 2147483646 none 2147483646 none 2147483647"},
      {"range end at 0", "2", "-", "t t t next", "2 1 none 0"},
      {"second allocator locked, also after a restart", "7", "+", "second restart=7 second t", "locked locked 7"},
  };
  PgCluster cluster;
  int line = 0;
  for (const auto& c : cases) {
    EXPECT_EQ(runAllocatorScript(std::nullopt, nullptr, c.serial, c.direction, c.script), c.shown)
        << "journal: " << c.name;
    const LineServer server{cluster.conninfo(), std::to_string(++line), "a"};
    EXPECT_EQ(runAllocatorScript(server, nullptr, c.serial, c.direction, c.script), c.shown) << "server: " << c.name;
  }
}

TEST(LineDb, APasswordInAConnectionStringIsFoundInEachForm) {
  const std::pair<const char*, bool> rows[] = {
      {"host=db.line dbname=line password=secret", true},
      {"postgresql://station:secret@db.line/line", true},
      {"postgresql://station@db.line/line?password=secret", true},
      {"host=db.line dbname=line user=station", false},
      {"postgresql://station@db.line/line", false},
      {"service=line", false},
  };
  for (const auto& [conninfo, holds] : rows) EXPECT_EQ(conninfoHoldsPassword(conninfo), holds) << conninfo;
}

TEST(LineDb, ParametersTravelAsValuesAndALostServerIsUnreachable) {
  PgCluster cluster;
  LineDb db(cluster.conninfo());
  const auto rows = db.exec("SELECT $1::text, $2::text IS NULL", {"it's; DROP TABLE x", std::nullopt});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0], "it's; DROP TABLE x");
  EXPECT_EQ(rows[0][1], "t");
  EXPECT_THROW(db.exec("SELECT nonsense"), LineDbError);
  EXPECT_THROW(LineDb{cluster.unreachableConninfo()}, LineDbUnreachable);

  cluster.stop();
  EXPECT_THROW(db.exec("SELECT 1"), LineDbUnreachable);
  EXPECT_FALSE(db.good());
  EXPECT_THROW(db.reconnect(), LineDbUnreachable);
  cluster.start();
  db.reconnect();
  EXPECT_EQ(db.exec("SELECT 2")[0][0], "2");
}

TEST(LineNumbers, ANumberHeldPastItsLeaseIsMarkedUnknownNeverHandedOutAndMayBeReworked) {
  PgCluster cluster;
  LineDb db(cluster.conninfo());
  ensureLineSchema(db, kEnglish);
  openLineCounter(db, "l", 100, 1, kEnglish);
  ASSERT_EQ(takeLineNumber(db, "l", "gone", "1-1").number, 100u);
  ASSERT_EQ(takeLineNumber(db, "l", "slow", "1-2").number, 101u);
  db.exec("UPDATE line_numbers SET taken_at = now() - interval '61 seconds' WHERE number = 100");
  db.exec("UPDATE line_numbers SET taken_at = now() - interval '59 seconds' WHERE number = 101");
  EXPECT_EQ(takeLineNumber(db, "l", "here", "1-1").number, 102u);
  EXPECT_EQ(scalar(db, "SELECT string_agg(number || state, ',' ORDER BY number) FROM line_numbers"),
            "100unknown,101held,102held");
  // Rework: only a number that may be in a printer is written again.
  EXPECT_TRUE(recordLineRework(db, "l", "here", "1-1", 100));
  EXPECT_FALSE(recordLineRework(db, "l", "here", "1-1", 102));
  EXPECT_FALSE(recordLineRework(db, "l", "here", "1-1", 99));
}

TEST(LineNumbers, StationsTakingAtOnceGetDistinctConsecutiveNumbersAndOneDirection) {
  PgCluster cluster;
  testing::TempDir dirA;
  testing::TempDir dirB;
  auto a = station(dirA.path().string() + "/", "1000", "+", cluster, "l", "a");
  auto b = station(dirB.path().string() + "/", "5", "+", cluster, "l", "b");
  testing::TempDir dirC;
  EXPECT_THROW(station(dirC.path().string() + "/", "1000", "-", cluster, "l", "c"), std::runtime_error);
  constexpr int kTakes = 25;
  std::vector<std::vector<std::uint32_t>> taken(4);
  std::vector<std::thread> slots;
  for (std::size_t slot = 0; slot < taken.size(); ++slot) {
    slots.emplace_back([&, slot] {
      SerialAllocator& numbers = slot % 2 ? *a : *b;
      for (int i = 0; i < kTakes; ++i) {
        taken[slot].push_back(*numbers.take(std::to_string(slot)));
        numbers.end(taken[slot].back(), NumberEnd::Committed);
      }
    });
  }
  for (auto& slot : slots) slot.join();
  std::set<std::uint32_t> all;
  for (const auto& mine : taken) all.insert(mine.begin(), mine.end());
  ASSERT_EQ(all.size(), taken.size() * kTakes);
  EXPECT_EQ(*all.begin(), 1000u);
  EXPECT_EQ(*all.rbegin(), 1000u + all.size() - 1);
  EXPECT_EQ(a->take("x"), 1000u + all.size());
}

TEST(LineNumbers, ALostServerRefusesTakesKeepsEndsAndIsToldThemWhenBack) {
  PgCluster cluster;
  testing::TempDir dir;
  const std::string appDir = dir.path().string() + "/";
  auto numbers = station(appDir, "100", "+", cluster, "l");
  ASSERT_EQ(numbers->take("1-1"), 100u);
  ASSERT_EQ(numbers->take("1-2"), 101u);
  cluster.stop();
  numbers->end(100, NumberEnd::GivenBack);
  // The device write fails before anything is sent.
  ParaControlState controls = serialControls("100", "+");
  controls.setText("edt_DeviceName", "OMB80");
  RecipeRun run({{"btn_SetDevicePara"}, ""}, controls, "usb:@1-1", appDir, kEnglish, "1-1");
  run.useSerialNumbers(*numbers);
  run.next();
  run.ended({0, kTaskOk, FailureKind::None, "", "OMB80"});
  EXPECT_FALSE(run.next());
  EXPECT_EQ(run.row().end, PrinterRow::End::Failed);
  EXPECT_EQ(run.row().text, "Line database unreachable");
  EXPECT_THROW(station(appDir + "x", "100", "+", cluster, "l"), LineDatabaseUnreachable);
  cluster.start();
  EXPECT_EQ(numbers->take("1-1"), 100u);
  // Killed holding 100 and 101: the next start settles them unknown.
  numbers.reset();
  numbers = station(appDir, "100", "+", cluster, "l");
  EXPECT_EQ(numbers->abandoned(), (std::vector<std::uint32_t>{100, 101}));
  EXPECT_EQ(numbers->take("1-1"), 102u);
  LineDb db(cluster.conninfo());
  EXPECT_EQ(scalar(db, "SELECT string_agg(number || state, ',' ORDER BY number) FROM line_numbers"),
            "100unknown,101unknown,102held");
}

TEST(LineSchema, CreatedOnceByTwoAtOnceUpdatedFromOlderAndRefusedFromTheFuture) {
  PgCluster cluster;
  LineDb db(cluster.conninfo());
  for (int round = 0; round < 3; ++round) {
    db.exec("DROP TABLE IF EXISTS line_rows, line_numbers, line_counters, line_schema");
    std::barrier together(2);
    std::vector<std::string> failures(2);
    std::vector<std::thread> stations;
    for (auto& failure : failures) {
      stations.emplace_back([&] {
        try {
          LineDb mine(cluster.conninfo());
          together.arrive_and_wait();
          ensureLineSchema(mine, kEnglish);
        } catch (const std::exception& error) {
          failure = error.what();
        }
      });
    }
    for (auto& one : stations) one.join();
    EXPECT_EQ(failures, (std::vector<std::string>{"", ""}));
    EXPECT_EQ(lineSchemaVersion(db), kLineSchemaVersion);
  }
  db.exec("DROP TABLE line_rows, line_numbers, line_counters, line_schema");
  ensureLineSchema(db, kEnglish, 1);
  EXPECT_EQ(scalar(db, "SELECT to_regclass('line_rows') IS NULL"), "t");
  ensureLineSchema(db, kEnglish);
  EXPECT_EQ(scalar(db, "SELECT to_regclass('line_rows') IS NOT NULL"), "t");
  db.exec("UPDATE line_schema SET version = 99");
  EXPECT_THROW(ensureLineSchema(db, kEnglish), LineSchemaRefused);
}

TEST(LineSchema, ARoleThatMayNotCreateTablesIsToldStatementsThatWork) {
  PgCluster cluster;
  cluster.createRole("clerk");
  testing::TempDir dir;
  const auto clerkStation = [&] {
    return SerialAllocator(dir.path().string() + "/", serialControls("7", "+"), kEnglish,
                           LineServer{cluster.conninfo("clerk"), "l", "clerk"});
  };
  std::string statements;
  try {
    clerkStation();
    ADD_FAILURE() << "a role without the right made the tables";
  } catch (const LineSchemaRefused& refused) {
    statements = refused.what();
    statements.erase(0, statements.find('\n') + 1);
  }
  LineDb owner(cluster.conninfo());
  for (std::size_t at = 0, end; (end = statements.find(";\n", at)) != std::string::npos; at = end + 2) {
    owner.exec(statements.substr(at, end - at));
  }
  EXPECT_EQ(clerkStation().take("1-1"), 7u);
}

}  // namespace
}  // namespace ombrel
