// Scripts that go past every capacity of the compiler, generated here and
// compiled by the whole program in a scratch folder: each must give its
// message with the line report, count the error, exit with 1 and write the
// vector file with the error body. A script of the largest size must compile
// cleanly (tools/bench.sh times it).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "compiler.h"
#include "console.h"
#include "driver.h"
#include "scratch.h"

namespace {

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    result.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return result;
}

size_t count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

struct Result {
  int status = 0;
  int errors = 0;
  int vectors = 0;
  std::string console;
  std::vector<std::string> vec;  // the vector file, one word a line
};

// Compiles t.bfm of the working folder into t.vec.
Result compile(std::vector<std::string> extra = {}) {
  std::vector<std::string> args = {"vorlisk", "-in", "t.bfm"};
  args.insert(args.end(), extra.begin(), extra.end());
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  Console console = Console::capturing();
  auto c = std::make_unique<Compiler>(console);
  Result r;
  r.status = vorlisk_main(*c, static_cast<int>(argv.size()), argv.data());
  r.errors = c->ERRCNT;
  r.vectors = c->NVECTS;
  r.console = console.text();
  r.vec = lines(readfile("t.vec"));
  return r;
}

// The vector file of a run that counted errors: the header with entry 0,
// then the one word 255.
void expect_error_body(const Result& r) {
  EXPECT_EQ(r.status, 1);
  ASSERT_EQ(r.vec.size(), 6u) << r.console.substr(0, 2000);
  EXPECT_EQ(r.vec[0], "00160017");
  EXPECT_EQ(r.vec[1], "00000000");
  EXPECT_EQ(r.vec[5], "000000ff");
  EXPECT_NE(r.console.find("\nBFM Compiler Completed with 0 Warnings and " +
                           std::to_string(r.errors) + " Errors\n"),
            std::string::npos);
}

void expect_clean(const Result& r) {
  EXPECT_EQ(r.status, 0) << r.console.substr(0, 2000);
  EXPECT_EQ(r.errors, 0);
  EXPECT_EQ(static_cast<int>(r.vec.size()), r.vectors);
}

std::string repeat(const std::string& line, int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += line;
  return text;
}

TEST(ScriptLimits, CommandTable) {
  // MAIN's PROCEDURE and RETURN take two records and the file-name label and
  // string two more, so 15996 statements fill the 16000 records exactly.
  const struct {
    int nops;
    std::vector<std::string> reports;  // each "Too many commands" line report
  } rows[] = {
      {15996, {}},
      {15997, {"Line 15999 : RETURN \n"}},
      {16000, {"Line 16001 : NOP \n", "Line 16002 : RETURN \n", "Line 16002 : RETURN \n"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.nops);
    ScratchWorkingFolder dir;
    writefile("t.bfm", "PROCEDURE MAIN\n" + repeat("NOP\n", row.nops) + "RETURN\n");
    Result r = compile();
    const std::string message = "ERROR: Too many commands (more than 16000)\n";
    EXPECT_EQ(count(r.console, message), row.reports.size());
    size_t at = 0;
    for (const std::string& report : row.reports) {
      at = r.console.find(message + report, at);
      EXPECT_NE(at, std::string::npos) << report;
      if (at == std::string::npos) break;
      at += message.size();
    }
    if (row.reports.empty()) {
      expect_clean(r);
      // The NOPs, RETURN's two words, and "t.bfm" in four: word 0, the length
      // word and two string words.
      EXPECT_EQ(r.vectors, 5 + 15996 + 2 + 4);
    } else {
      EXPECT_EQ(r.errors, static_cast<int>(row.reports.size()));
      expect_error_body(r);
    }
  }
}

std::string constants(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += "CONSTANT C" + std::to_string(i) + " " + std::to_string(i) + "\n";
  return text;
}

TEST(ScriptLimits, SymbolTables) {
  {
    // Inside a procedure the constants go to the local table: 8199 fit.
    ScratchWorkingFolder dir;
    writefile("t.bfm", "PROCEDURE MAIN\n" + constants(8199) + "RETURN\n");
    expect_clean(compile());
  }
  {
    ScratchWorkingFolder dir;
    writefile("t.bfm", "PROCEDURE MAIN\n" + constants(8201) + "RETURN\n");
    Result r = compile();
    EXPECT_NE(r.console.find("ERROR: Symbol table full (8199 symbols) C8199\n"
                             "Line 8201 : CONSTANT C8199 8199 \n"
                             "ERROR: Symbol table full (8199 symbols) C8200\n"
                             "Line 8202 : CONSTANT C8200 8200 \n"),
              std::string::npos);
    EXPECT_EQ(r.errors, 2);
    expect_error_body(r);
  }
  {
    // A full global table leaves no room for the labels that the passes
    // define, so MAIN is not found either.
    ScratchWorkingFolder dir;
    writefile("t.bfm", constants(8199) + "PROCEDURE MAIN\nRETURN\n");
    Result r = compile();
    EXPECT_NE(r.console.find("ERROR: Symbol table full (8199 symbols) __call_MAIN\n"),
              std::string::npos);
    EXPECT_NE(r.console.find("ERROR: Symbol table full (8199 symbols) __label_NULL_FILENAMES\n"),
              std::string::npos);
    EXPECT_NE(r.console.find("ERROR: cannot find main\nBFM Compiler Completed"), std::string::npos);
    EXPECT_EQ(r.errors, 3);
    expect_error_body(r);
  }
}

TEST(ScriptLimits, ManyFieldsInAStatement) {
  // Each statement stands on line 2, between PROCEDURE MAIN and RETURN; a
  // clean run writes its words, RETURN's two and the four of the file-name
  // record of "t.bfm".
  const struct {
    const char* name;
    std::string statement;
    int len;             // words of the statement's records; 0 for an error
    std::string report;  // a report the console must hold; may be empty
  } rows[] = {
      {"WRITEMULT with 256 fields", "WRITEMULT W 0" + repeat(" 1", 254), 257, ""},
      {"WRITEMULT with 257 fields", "WRITEMULT W 0" + repeat(" 1", 255), 0,
       "ERROR: Unexpected number of parameters - Expected> 4 Got 257\nLine 2 : WRITEMULT W 0 1 1"},
      {"SET with 600 fields", "INT V\nSET V 1" + repeat(" + 1", 299), 2 + 602, ""},
      {"PRINT with 300 parameters", "PRINT \"A\"" + repeat(" 1", 300), 303,
       "WARNING: No of % signs does not match supplied parameters\nLine 2 : PRINT \"A\" 1 1"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ScratchWorkingFolder dir;
    writefile("t.bfm", "PROCEDURE MAIN\n" + row.statement + "\nRETURN\n");
    Result r = compile();
    EXPECT_NE(r.console.find(row.report), std::string::npos) << r.console.substr(0, 2000);
    if (row.len == 0) {
      EXPECT_EQ(r.errors, 1);
      expect_error_body(r);
    } else {
      expect_clean(r);
      EXPECT_EQ(r.vectors, 5 + row.len + 2 + 4);
    }
  }
}

TEST(ScriptLimits, ScriptFiles) {
  ScratchWorkingFolder dir;
  // The main script and 79 included files fill the table; a file already in
  // it may still be included again.
  std::string script = "PROCEDURE MAIN\n";
  for (int i = 0; i < 81; ++i) {
    script += "INCLUDE \"f" + std::to_string(i) + ".bfm\"\n";
    writefile("f" + std::to_string(i) + ".bfm", "NOP\n");
  }
  script += "INCLUDE \"f3.bfm\"\nRETURN\n";
  writefile("t.bfm", script);
  Result r = compile();
  EXPECT_NE(r.console.find("ERROR: More than 80 script files f79.bfm\nLine 81 : INCLUDE \"f79.bfm\" \n"
                           "ERROR: More than 80 script files f80.bfm\nLine 82 : INCLUDE \"f80.bfm\" \n"
                           "   Processing f3.bfm\n"),
            std::string::npos);
  EXPECT_EQ(r.errors, 2);
  expect_error_body(r);
}

TEST(ScriptLimits, IncludeDepthAndSelfIncludes) {
  {
    // t.bfm and 64 nested files are open at once; the 65th is refused.
    ScratchWorkingFolder dir;
    writefile("t.bfm", "PROCEDURE MAIN\nINCLUDE \"d1.bfm\"\nRETURN\n");
    for (int i = 1; i <= 70; ++i) {
      writefile("d" + std::to_string(i) + ".bfm", "INCLUDE \"d" + std::to_string(i + 1) + ".bfm\"\n");
    }
    Result r = compile();
    EXPECT_NE(r.console.find("   Processing d64.bfm\n"
                             "ERROR: Include files nested more than 64 deep d65.bfm\n"
                             "Line 1 : INCLUDE \"d65.bfm\" \n"),
              std::string::npos);
    EXPECT_EQ(r.errors, 1);
    expect_error_body(r);
  }
  {
    // A guarded self-include, under the main script's own path: the file
    // is read twice and keeps its one index, so one file-name record.
    ScratchWorkingFolder dir;
    writefile("t.bfm", "#IFNDEF G\n#DEFINE G\nINCLUDE \"t.bfm\"\nPROCEDURE MAIN\nNOP\nRETURN\n#ENDIF\n");
    Result r = compile();
    expect_clean(r);
    EXPECT_EQ(count(r.console, "   Processing t.bfm\n"), 2u);
    EXPECT_EQ(r.vectors, 5 + 1 + 2 + 4);
  }
  {
    // Unguarded, twice, the second time under another path text: the first
    // chain meets the bound; every later INCLUDE of an open file is refused
    // at once, once in each of the 65 open levels.
    ScratchWorkingFolder dir;
    writefile("t.bfm", "INCLUDE \"t.bfm\"\nINCLUDE \"./t.bfm\"\n");
    Result r = compile();
    EXPECT_EQ(count(r.console, "   Processing "), 65u);
    EXPECT_EQ(count(r.console, "ERROR: Include files nested more than 64 deep t.bfm\nLine 1 : "), 1u);
    EXPECT_EQ(count(r.console, "ERROR: Include files nested more than 64 deep ./t.bfm\nLine 2 : "), 65u);
    EXPECT_EQ(r.errors, 66 + 1);  // and MAIN is missing
    expect_error_body(r);
  }
  {
    // Three files that include each other: t includes a and b, a includes b
    // and t, b includes a and t. The first chain t a b a b ... meets the
    // bound at 65 open files; then each open level refuses its second
    // INCLUDE, and t's second INCLUDE reads b and a once more.
    ScratchWorkingFolder dir;
    writefile("t.bfm", "INCLUDE \"a.bfm\"\nINCLUDE \"b.bfm\"\n");
    writefile("a.bfm", "INCLUDE \"b.bfm\"\nINCLUDE \"t.bfm\"\n");
    writefile("b.bfm", "INCLUDE \"a.bfm\"\nINCLUDE \"t.bfm\"\n");
    Result r = compile();
    EXPECT_EQ(count(r.console, "   Processing "), 65u + 2u);
    EXPECT_EQ(count(r.console, "ERROR: Include files nested more than 64 deep "), 1u + 64u + 3u);
    expect_error_body(r);
  }
}

TEST(ScriptLimits, LongLinesStatementsFieldsAndNamesAreCompiledWhole) {
  const std::string name80(80, 'N');
  const struct {
    const char* name;
    std::string statement;  // inside MAIN, from line 2
    int len;                // words of its record; 0 when it is an error
    std::string report;     // the report it must give, if any
  } rows[] = {
      {"line of 1023 characters", "NOP" + std::string(1020, ' '), 1, ""},
      {"line of 1023 characters ending in CR", "NOP" + std::string(1019, ' ') + "\r", 1, ""},
      {"very long line", "WRITE W 0 " + std::string(100000, '1') + " 0", 4, ""},
      {"statement of two lines joined",
       "WRITE W 0 1 " + std::string(600, ' ') + "\\\n" + std::string(600, ' ') + "2", 4, ""},
      {"field of 256 characters", "WRITE W 0 " + std::string(256, '7') + " 0", 4, ""},
      {"string of 255 characters", "PRINT \"" + std::string(255, 'x') + "\"", 2 + 64, ""},
      {"string of 300 characters", "PRINT \"" + std::string(300, 'x') + "\"", 0,
       "ERROR: String too long\nLine 2 : PRINT \"xxx"},
      {"keyword of 128 characters", std::string(128, 'K'), 0,
       "Error: Unknown Command " + std::string(128, 'K') + "\nLine 2 : KKK"},
      {"name of 80 characters", "CONSTANT " + name80 + " 1\nWRITE W " + name80 + " 0 0", 4, ""},
      {"label name of 80 characters", "LABEL " + name80 + "\nJUMP " + name80, 2, ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ScratchWorkingFolder dir;
    writefile("t.bfm", "PROCEDURE MAIN\n" + row.statement + "\nRETURN\n");
    Result r = compile();
    EXPECT_NE(r.console.find(row.report), std::string::npos) << r.console.substr(0, 3000);
    if (row.len == 0) {
      EXPECT_EQ(r.errors, 1) << r.console.substr(0, 3000);
      expect_error_body(r);
    } else {
      expect_clean(r);
      EXPECT_EQ(r.vectors, 5 + row.len + 2 + 4);
    }
  }
}

// The largest script the table holds: 16000 records, with 8000 symbols, 2000
// labels jumped to and 12000 statements that look constants up. Lookups are
// indexed, so this takes about a second even in a sanitizer build.
TEST(ScriptLimits, LargestScriptCompilesCleanly) {
  ScratchWorkingFolder dir;
  const int labels = 2000;
  const int writes = 16000 - 4 - 2 * labels;
  std::string script = constants(6000) + "PROCEDURE MAIN\n";
  for (int i = 0; i < labels; ++i) {
    script += "JUMP L" + std::to_string((i * 7) % labels) + "\nLABEL L" + std::to_string(i) + "\n";
  }
  for (int i = 0; i < writes; ++i) {
    script += "WRITE W C" + std::to_string(i % 6000) + " C" + std::to_string((i * 13) % 6000) +
              " 0\n";
  }
  script += "RETURN\n";
  writefile("t.bfm", script);
  Result r = compile();
  expect_clean(r);
  EXPECT_NE(r.console.find("   Commands Generated 16000\n"), std::string::npos);
  EXPECT_NE(r.console.find("   8002 Global  localconstants Defined\n"), std::string::npos);
}

}  // namespace
