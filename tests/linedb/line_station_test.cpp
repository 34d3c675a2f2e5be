// Stations on one line's server: ombrelctl processes, each with a virtual
// printer of its own on UDP, taking their serial numbers from the line.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <map>
#include <regex>
#include <set>
#include <thread>

#include "e2e/virtual_printer.h"
#include "linedb/line_db.h"
#include "linedb/pg_cluster.h"
#include "settings/temp_dir.h"
#include "support/child_process.h"
#include "support/run_program.h"
#include "texts/ini_file.h"

namespace ombrel::test_support {
namespace {

constexpr int kDeviceWrite = 0x85;
using Numbers = std::vector<std::uint32_t>;
// Device writes: their numbers and outcomes.
using Writes = std::vector<std::pair<std::uint32_t, std::string>>;

// The device-write frames that reached the printer, as its log shows their bytes.
std::vector<std::string> deviceWrites(const VirtualPrinter& printer) {
  std::vector<std::string> frames;
  for (const auto& unit : printer.received()) {
    if (unit.command == kDeviceWrite) frames.push_back(unit.bytes);
  }
  return frames;
}

std::size_t lineCount(const std::string& path) {
  const std::string text = fileContent(path);
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// The device writes on the line's server, by station, in the numbers' order.
std::map<std::string, Writes> serverWrites(const std::string& conninfo) {
  LineDb db(conninfo);
  std::map<std::string, Writes> writes;
  for (const LineRow& row : db.exec("SELECT station, serial_number, result FROM line_rows WHERE row_json ? 'outcome'"
                                    " ORDER BY serial_number::bigint")) {
    writes[row[0].value_or("")].emplace_back(std::stoul(row[1].value_or("")), row[2].value_or(""));
  }
  return writes;
}

// One station's program directory and printer.
struct Station {
  explicit Station(const std::vector<std::string>& faults = {}) : printer(faults) {}
  testing::TempDir dir;
  VirtualPrinter printer;
  std::string appDir() const { return dir.path().string() + "/"; }

  // ombrelctl's arguments for `writes` device writes to `link` (this
  // station's printer unless another is named).
  std::vector<std::string> arguments(const std::string& conninfo, const std::string& name, int writes,
                                     const std::vector<std::string>& extra = {}, std::string link = {}) const {
    if (link.empty()) link = printer.link();
    std::vector<std::string> arguments{"--dir",  appDir(),       "--language", "1",
                                       "--link", link,           "--log",      appDir() + "provisioning.jsonl",
                                       "--set",  "DeviceName=P", "--set",      "edt_DeviceSerialNo=1000",
                                       "--set",  "calculate=1",  "--station",  name};
    if (!conninfo.empty()) arguments.insert(arguments.end(), {"--line-db", conninfo});
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    for (int i = 0; i < writes; ++i) arguments.push_back("btn_SetDevicePara");
    return arguments;
  }
  ProgramRun write(const std::string& conninfo, const std::string& name, int writes,
                   const std::string& timeScale = "20", const std::vector<std::string>& extra = {}) const {
    return runProgram(builtProgram("ombrelctl"), arguments(conninfo, name, writes, extra),
                      {{"OMBREL_TIME_SCALE", timeScale}});
  }
};

TEST(LineStation, ThreeStationsAtOnceWriteDistinctConsecutiveNumbers) {
  PgCluster cluster;
  constexpr int kWrites = 6;
  Station stations[3];
  std::vector<ProgramRun> runs(3);
  {
    std::vector<std::jthread> processes;
    for (int i = 0; i < 3; ++i) {
      processes.emplace_back(
          [&, i] { runs[i] = stations[i].write(cluster.conninfo(), "s" + std::to_string(i), kWrites); });
    }
  }
  Numbers all;
  const auto onServer = serverWrites(cluster.conninfo());
  // The day's report has each write once, as a passed printer.
  const std::string report = runProgram(builtProgram("ombrelctl"), {"--rows", "--line-db", cluster.conninfo()}).out;
  EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1 + 3 * kWrites) << report;
  EXPECT_EQ(onServer.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(runs[i].exitCode, 0) << runs[i].err;
    const auto numbers = deviceWriteNumbers(stations[i].printer);
    // Each write is on the server once, from its station, as it reached the wire.
    Writes written;
    for (const std::uint32_t number : numbers) {
      written.emplace_back(number, "written");
      const std::string row = ",s" + std::to_string(i) + ",default,,[^,]*,[^,]*," + std::to_string(number) + ",";
      EXPECT_TRUE(std::regex_search(report, std::regex(row + "passed,,,[0-9.]+,btn_SetDevicePara:ok\r\n"))) << row;
    }
    const auto station = onServer.find("s" + std::to_string(i));
    EXPECT_EQ(station != onServer.end() ? station->second : Writes{}, written) << i;
    EXPECT_EQ(numbers.size(), static_cast<std::size_t>(kWrites));
    // Each station's own writes take increasing numbers.
    EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
    EXPECT_EQ(lineCount(stations[i].appDir() + "provisioning.jsonl"), static_cast<std::size_t>(kWrites));
    all.insert(all.end(), numbers.begin(), numbers.end());
  }
  std::sort(all.begin(), all.end());
  Numbers expected(3 * kWrites);
  for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = 1000 + static_cast<std::uint32_t>(i);
  EXPECT_EQ(all, expected);
}

// A server stopped while the run's second unit (the first write's frame, or
// the recipe's code page) is out: the running action finishes, the next
// device write fails with nothing sent, and a later run goes on from the line.
TEST(LineStation, ALostServerFailsTheNextWriteUnsentAndTheLineGoesOnOnceItIsBack) {
  constexpr const char* kStretched = "0.25";
  struct Case {
    const char* what;
    const char* recipe;  // [ProductionLine] Actions=; none: three plain writes
    Numbers wireWhileLost;
  };
  const Case cases[] = {
      {"plain writes", nullptr, {1000}},
      {"recipe", "btn_SetCodepage, btn_SetDevicePara", {}},
  };
  for (const auto& c : cases) {
    PgCluster cluster;
    // Each reply 2 s late, within the wait for it (stretched fourfold), leaves
    // time to stop the server on a busy machine too.
    Station station({"--delay", "2000"});
    if (c.recipe) {
      IniFile file(station.appDir() + "sysconfig.ini");
      file.writeString("ProductionLine", "Actions", c.recipe);
      file.save();
    }
    ProgramRun run;
    std::jthread process([&] {
      run = c.recipe ? station.write(cluster.conninfo(), "s", 0, kStretched, {"--recipe"})
                     : station.write(cluster.conninfo(), "s", 3, kStretched);
    });
    waitUntil([&] { return station.printer.received().size() >= 2; });
    cluster.stop();
    process.join();
    EXPECT_EQ(run.exitCode, 1) << c.what << ": " << run.err;
    EXPECT_NE((run.out + run.err).find("Line database unreachable"), std::string::npos) << c.what << ": " << run.err;
    EXPECT_EQ(deviceWriteNumbers(station.printer), c.wireWhileLost) << c.what;

    cluster.start();
    const auto again = station.write(cluster.conninfo(), "s", 1, kStretched);
    EXPECT_EQ(again.exitCode, 0) << c.what << ": " << again.err;
    auto expected = c.wireWhileLost;
    expected.push_back(1000 + static_cast<std::uint32_t>(expected.size()));
    EXPECT_EQ(deviceWriteNumbers(station.printer), expected) << c.what;
  }
}

// Killed while its printer holds the device write's reply: the number may
// have reached the printer, so the station started again on the program
// directory settles it as unknown and writes the next one.
TEST(LineStation, AStationKilledMidWriteNeverHandsItsHeldNumberOutAgain) {
  PgCluster cluster;
  Station station({"--ignore", "133"});
  {
    ChildProcess killed(builtProgram("ombrelctl"), station.arguments(cluster.conninfo(), "s", 1),
                        {{"OMBREL_TIME_SCALE", "1"}});
    waitUntil([&] { return !deviceWriteNumbers(station.printer).empty(); });
    killed.sendSignal(SIGKILL);
    ASSERT_TRUE(killed.waitForExit(std::chrono::seconds(20)).has_value());
  }
  EXPECT_EQ(deviceWriteNumbers(station.printer), Numbers{1000});
  VirtualPrinter next;
  const auto run = runProgram(builtProgram("ombrelctl"), station.arguments(cluster.conninfo(), "s", 1, {}, next.link()),
                              {{"OMBREL_TIME_SCALE", "20"}});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(deviceWriteNumbers(next), Numbers{1001});
  // Another station goes on after it too.
  Station other;
  EXPECT_EQ(other.write(cluster.conninfo(), "t", 1).exitCode, 0);
  EXPECT_EQ(deviceWriteNumbers(other.printer), Numbers{1002});
  const auto onServer = serverWrites(cluster.conninfo());
  EXPECT_EQ(onServer.at("s"), (Writes{{1000, "unknown"}, {1001, "written"}}));
}

TEST(LineStation, ReworkWritesOnlyANumberTheLineHandedOutAgain) {
  PgCluster cluster;
  Station first;
  ASSERT_EQ(first.write(cluster.conninfo(), "s", 1).exitCode, 0);
  // A rework sends the very frame the first write of 1000 sent.
  const std::vector<std::string> firstWrite = deviceWrites(first.printer);
  ASSERT_EQ(firstWrite.size(), 1u);
  struct Case {
    std::string conninfo;
    const char* number;
    int exitCode;
  };
  const std::vector<Case> cases = {
      {cluster.conninfo(), "1000", 0},
      {cluster.conninfo(), "1001", 2},  // never handed out
      {"", "1000", 2},                  // no server to ask
  };
  // --rework N btn_SetDevicePara, else btn_Rework on the typed number.
  for (const bool shorthand : {true, false}) {
    for (const auto& c : cases) {
      Station station;
      const std::string typed = std::string("edt_DeviceSerialNo=") + c.number;
      const auto run = shorthand ? station.write(c.conninfo, "r", 1, "20", {"--rework", c.number})
                                 : station.write(c.conninfo, "r", 0, "20", {"--set", typed, "btn_Rework"});
      SCOPED_TRACE(std::string(c.number) + (shorthand ? " --rework" : " btn_Rework"));
      EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
      EXPECT_EQ(deviceWrites(station.printer), c.exitCode == 0 ? firstWrite : std::vector<std::string>{});
      if (c.exitCode != 0) continue;
      // Written, logged as rework, and the number does not step for the next printer.
      const std::string log = fileContent(station.appDir() + "provisioning.jsonl");
      EXPECT_NE(log.find("\"outcome\":\"written\""), std::string::npos) << log;
      EXPECT_NE(log.find(",\"own_row\":true,\"rework\":true}\n"), std::string::npos) << log;
      EXPECT_EQ(IniFile(station.appDir() + "sysconfig.ini").readString("ParaDefault", "DeviceSerialNo", ""), c.number);
    }
  }
}

TEST(LineStation, ARunThatCannotUseTheServerStartsNothing) {
  PgCluster cluster;
  struct Case {
    const char* what;
    std::string commandLine;  // --line-db
    std::string stored;       // [ProductionLine] Database=
    const char* says;
  };
  const std::vector<Case> cases = {
      {"password in a URI", "postgresql://u:s3cret@localhost/db", "", "~/.pgpass"},
      {"password stored", "", "host=localhost password=s3cret dbname=db", "~/.pg_service.conf"},
      {"server away", cluster.unreachableConninfo(), "", "Line database unreachable"},
  };
  for (const auto& c : cases) {
    Station station;
    if (!c.stored.empty()) {
      IniFile file(station.appDir() + "sysconfig.ini");
      file.writeString("ProductionLine", "Database", c.stored);
      file.save();
    }
    const auto run = station.write(c.commandLine, "s", 1);
    EXPECT_EQ(run.exitCode, 2) << c.what << ": " << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << c.what << ": " << run.err;
    EXPECT_EQ(run.err.find("s3cret"), std::string::npos) << c.what;
    EXPECT_TRUE(station.printer.received().empty()) << c.what;
  }
}

}  // namespace
}  // namespace ombrel::test_support
