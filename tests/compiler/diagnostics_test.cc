// The procedure check every statement handler starts with.
#include "diagnostics.h"

#include "compiler_fixture.h"

namespace {

TEST(ProcedureCheck, ReportsOutsideAProcedureAndLeavesTheBodyState) {
  const struct {
    int st;
    bool reported;
  } rows[] = {{0, true}, {1, false}, {2, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE("st " + std::to_string(row.st));
    CompilerFixture f;
    f.c.st = row.st;
    f.statement("NOP");
    procedurecheck(f.c);
    EXPECT_EQ(f.output(),
              row.reported ? f.reports({"ERROR: Command not allowed outside a procedure\n"}) : "");
    EXPECT_EQ(f.c.ERRCNT, row.reported ? 1 : 0);
    EXPECT_EQ(f.c.st, 2);
    // The next statement is in the body: no second report.
    procedurecheck(f.c);
    EXPECT_EQ(f.output(), "");
  }
}

}  // namespace
