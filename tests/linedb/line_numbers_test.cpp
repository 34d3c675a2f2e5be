#include <gtest/gtest.h>

#include "linedb/line_db.h"
#include "linedb/pg_cluster.h"

namespace ombrel {
namespace {

using test_support::PgCluster;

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

}  // namespace
}  // namespace ombrel
