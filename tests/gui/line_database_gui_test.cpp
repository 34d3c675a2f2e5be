// The production line window's Database box and Test button: what Test
// says, and that a connection string holding a password is never saved.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>
#include <regex>

#include "app/frm_line.h"
#include "gui/para_window_fixture.h"
#include "linedb/line_db.h"
#include "linedb/pg_cluster.h"
#include "texts/ini_file.h"

namespace ombrel::gui_test {
namespace {

class LineDatabaseBox : public ParaWindowTest {};

TEST_F(LineDatabaseBox, TestSaysHowItWentAndNeverSavesAPassword) {
  openPara();
  control<QPushButton>("btn_ProductionLine")->click();
  app::TFrmLine& line = para_->lineWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&line));
  struct Case {
    const char* typed;
    bool connects;  // on a worker: the state says so until the outcome comes
    const char* says;
    const char* saved;
  };
  const Case cases[] = {
      {"host=/nonexistent port=1 dbname=line", true, "无法连接生产线数据库:", "host=/nonexistent port=1 dbname=line"},
      {"postgresql://station:s3cret@line-server/line", false, "~/.pgpass", "host=/nonexistent port=1 dbname=line"},
      {"", false, "未设置生产线数据库", ""},
  };
  auto* test = line.findChild<QPushButton*>("btn_LineDbTest");
  const auto state = [&] { return line.findChild<QLabel*>("lbl_LineState")->text(); };
  for (const auto& c : cases) {
    line.findChild<QLineEdit*>("edt_LineDatabase")->setText(QString::fromUtf8(c.typed));
    test->click();
    EXPECT_EQ(state().startsWith(QStringLiteral("正在连接")) && !test->isEnabled(), c.connects) << c.typed;
    EXPECT_TRUE(waitFor([&] { return test->isEnabled(); }));
    EXPECT_TRUE(state().contains(QString::fromUtf8(c.says))) << c.typed;
    EXPECT_EQ(IniFile(dir_ / "sysconfig.ini").readString("ProductionLine", "Database", "?"), c.saved) << c.typed;
  }
  EXPECT_EQ(settings().find("s3cret"), std::string::npos);
}

// Without a station running, the Set button takes the line's number too: a
// server away refuses the write before anything is sent.
TEST_F(LineDatabaseBox, TheSetButtonWithTheLinesServerAwaySendsNothing) {
  writeSettings(
      "[ParaDefault]\nDeviceName=Kasse 3\nDeviceSerialNo=41\ncalculate=1\n"
      "[ProductionLine]\nDatabase=host=/nonexistent port=1 dbname=line\n");
  test_support::VirtualPrinter printer;
  openOn(printer);
  control<QPushButton>("btn_SetDevicePara")->click();
  EXPECT_TRUE(waitUntilIdle());
  ASSERT_EQ(boxes_.shown().size(), 1u);
  EXPECT_EQ(boxes_.shown()[0].rfind("warning: 无法连接生产线数据库", 0), 0u) << boxes_.shown()[0];
  EXPECT_TRUE(received(printer).empty());
}

// The line window never opened: each Set button write goes up as the station
// the settings name at the time of the write.
TEST_F(LineDatabaseBox, TheSetButtonsWritesReachTheLinesTable) {
  const test_support::PgCluster cluster;
  const std::string settings =
      "[ParaDefault]\nDeviceName=P\nDeviceSerialNo=41\ncalculate=1\n[ProductionLine]\nDatabase=" + cluster.conninfo() +
      "\nStation=";
  writeSettings(settings + "st1\n");
  test_support::VirtualPrinter printer;
  openOn(printer);
  for (const char* station : {"st1", "st2"}) {
    writeSettings(settings + station + "\n");
    control<QPushButton>("btn_SetDevicePara")->click();
    EXPECT_TRUE(waitUntilIdle());
  }
  const std::string sql =
      "SELECT string_agg(station || ':' || serial_number, ' ' ORDER BY serial_number) FROM line_rows";
  const auto onServer = [&] { return LineDb(cluster.conninfo()).exec(sql).at(0).at(0).value_or(""); };
  EXPECT_TRUE(waitFor([&] { return onServer() == "st1:41 st2:42"; })) << onServer();
  EXPECT_TRUE(boxes_.shown().empty()) << boxes_.shown()[0];
  // The line window's export has each of them once, as a printer of the day.
  control<QPushButton>("btn_ProductionLine")->click();
  boxes_.answerOpen((dir_ / "rows.csv").string());
  para_->lineWindow().findChild<QPushButton*>("btn_LineExport")->click();
  ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(dir_ / "rows.csv"); }));
  const std::string csv = testing::readFile(dir_ / "rows.csv");
  const std::string columns = "default,,[^,]*,[^,]*,";  // line, port, link, identity
  const std::string passed = ",passed,,,[0-9.]+,btn_SetDevicePara:ok\r\n";
  EXPECT_TRUE(std::regex_match(csv, std::regex("\xEF\xBB\xBF[^\r]+\r\n[^,]+,st1," + columns + "41" + passed +
                                               "[^,]+,st2," + columns + "42" + passed)))
      << csv;
}

}  // namespace
}  // namespace ombrel::gui_test
