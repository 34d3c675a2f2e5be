// The production line window's Database box and Test button: what Test
// says, and that a connection string holding a password is never saved.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/frm_line.h"
#include "gui/para_window_fixture.h"
#include "texts/ini_file.h"

namespace ombrel::gui_test {
namespace {

class LineDatabaseBox : public ParaWindowTest {};

TEST_F(LineDatabaseBox, TestSaysHowItWentAndNeverSavesAPassword) {
  start();
  showPara();
  control<QPushButton>("btn_ProductionLine")->click();
  app::TFrmLine& line = para_->lineWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&line));
  struct Case {
    const char* typed;
    const char* says;
    const char* saved;
  };
  const Case cases[] = {
      {"host=/nonexistent port=1 dbname=line", "无法连接生产线数据库", "host=/nonexistent port=1 dbname=line"},
      {"postgresql://station:s3cret@line-server/line", "~/.pgpass", "host=/nonexistent port=1 dbname=line"},
      {"", "未设置生产线数据库", ""},
  };
  for (const auto& c : cases) {
    line.findChild<QLineEdit*>("edt_LineDatabase")->setText(QString::fromUtf8(c.typed));
    line.findChild<QPushButton*>("btn_LineDbTest")->click();
    EXPECT_TRUE(line.findChild<QLabel*>("lbl_LineState")->text().contains(QString::fromUtf8(c.says))) << c.typed;
    EXPECT_EQ(IniFile(dir_ / "sysconfig.ini").readString("ProductionLine", "Database", "?"), c.saved) << c.typed;
  }
  EXPECT_EQ(settings().find("s3cret"), std::string::npos);
}

}  // namespace
}  // namespace ombrel::gui_test
