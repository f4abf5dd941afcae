// The keyword table's lookup: which row a statement's first field selects.
#include "keywords.h"

#include <gtest/gtest.h>

namespace {

TEST(Keywords, TheFirstMatchingRowIsSelected) {
  const struct {
    const char* keyword;
    const char* row;  // nullptr: an unknown command
  } cases[] = {
      {"#ENDIF", "#ENDIF"},       {"#ENDIFS", "#ENDIF"},       {"#DEFINED", "#DEFINE"},
      {"#IFDEF", "#IFDEF"},       {"#IFNDEF", "#IFNDEF"},      {"#SETPOI", "#SETPOINT"},
      {"#SETPOINTS", "#SETPOINT"}, {"#SETPO", "#"},            {"#IFDE", "#"},
      {"#", "#"},                 {"#WRITE", "#"},             {"!", "!"},
      {"!!", "!"},                {"READ", "READ"},            {"READS", nullptr},
      {"READSTORE", "READSTORE"}, {"READMULT", "READMULT"},    {"READMULTCHK", "READMULTCHK"},
      {"WRITE", "WRITE"},         {"WRIT", nullptr},           {"WRITES", nullptr},
      {"WAITNS", "WAITNS"},       {"WAIT", "WAIT"},            {"IF", "IF"},
      {"IFNOT", "IFNOT"},         {"INCLUDE", "INCLUDE"},      {"EXITCOMPILER", "EXITCOMPILER"},
      {"DUMP", "DUMP"},           {"CONSTANT", "CONSTANT"},    {"SET", "SET"},
      {"write", nullptr},         {"", nullptr},               {"\x80", nullptr},
  };
  for (const auto& k : cases) {
    int i = firstrow(k.keyword);
    EXPECT_STREQ(i < 0 ? nullptr : keywords[i].keyword, k.row) << "keyword [" << k.keyword << "]";
  }
}

}  // namespace
