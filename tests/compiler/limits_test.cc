// Every capacity of the compiler, tested here and nowhere else: scripts that
// reach and pass each one, generated here and compiled by the whole program
// in a scratch folder. Past a capacity the run must give its message with
// the line report, count the error, exit with 1 and write the vector file
// with the error body. A script of the largest size must compile cleanly
// (tools/bench.sh times it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "compiler.h"
#include "compiler_fixture.h"
#include "driver.h"
#include "scratch.h"

namespace {

size_t count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The whole line of text that holds part; empty when none does.
std::string lineof(const std::string& text, const std::string& part) {
  for (const std::string& line : splitlines(text)) {
    if (line.find(part) != std::string::npos) return line;
  }
  return "";
}

std::string hexword(uint32_t word) {
  char text[16];
  std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(word));
  return text;
}

struct Result {
  int status = 0;
  int errors = 0;
  int vectors = 0;
  int files = 0;  // script files in the file table
  std::string console;
  std::vector<std::string> vec;  // the vector file, one word a line
  std::vector<int> lens;         // LEN of each record, in table order
};

// Compiles t.bfm of the working folder into t.vec.
Result compilefolder(std::vector<std::string> extra = {}) {
  std::vector<std::string> args = {"vorlisk", "-in", "t.bfm"};
  args.insert(args.end(), extra.begin(), extra.end());
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  CompilerFixture f;
  Compiler& c = f.c;
  Result r;
  r.status = vorlisk_main(c, static_cast<int>(argv.size()), argv.data());
  r.errors = c.ERRCNT;
  r.vectors = c.NVECTS;
  r.files = c.NFilenames;
  r.console = f.output();
  r.vec = splitlines(readfile("t.vec"));
  for (int i = 0; i < c.NCMDS; ++i) r.lens.push_back(c.commands[static_cast<size_t>(i)].LEN);
  return r;
}

// Compiles script as t.bfm, in a scratch folder of its own.
Result compile(const std::string& script, std::vector<std::string> extra = {}) {
  ScratchWorkingFolder dir;
  writefile("t.bfm", script);
  return compilefolder(extra);
}

// What reading t.bfm printed after its Processing line.
std::string reading(const Result& r) {
  const std::string from = "   Processing t.bfm\n";
  size_t start = r.console.find(from);
  if (start == std::string::npos) return "";
  start += from.size();
  return r.console.substr(start, r.console.find("  Enumerating\n", start) - start);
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

TEST(ScriptLimits, CommandTable) {
  // MAIN's PROCEDURE and RETURN take two records and the file-name label and
  // string two more, so 15996 statements fill the 16000 records exactly.
  const std::string message = "ERROR: Too many commands (more than 16000)\n";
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
    Result r = compile("PROCEDURE MAIN\n" + repeat("NOP\n", row.nops) + "RETURN\n");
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
  {
    // Two script files, and room for the file-name label only: the first
    // file-name record is refused and the second is not tried, so the full
    // table is reported once; the line field is still split for two files.
    ScratchWorkingFolder dir;
    writefile("u.bfm", "NOP\n");
    writefile("t.bfm", "PROCEDURE MAIN\nINCLUDE \"u.bfm\"\n" + repeat("NOP\n", 15996) + "RETURN\n");
    Result r = compilefolder({"-debug", "2"});
    EXPECT_EQ(count(r.console, message), 1u);
    EXPECT_NE(r.console.find("  Adding 2 Filenames\n" + message +
                             "Line 15999 : RETURN \n   filemult 32768 maxline 32768\n"),
              std::string::npos);
    EXPECT_EQ(r.lens.size(), 16000u);
    EXPECT_EQ(r.errors, 1);
    expect_error_body(r);
  }
}

std::string constants(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += "CONSTANT C" + std::to_string(i) + " " + std::to_string(i) + "\n";
  return text;
}

// The names V first to V last, each after a blank.
std::string names(int first, int last) {
  std::string text;
  for (int i = first; i <= last; ++i) text += " V" + std::to_string(i);
  return text;
}

// INT statements that declare V1 to Vn, 256 names to a statement.
std::string ints(int n) {
  std::string text;
  for (int from = 1; from <= n; from += 256) {
    text += "INT" + names(from, std::min(n, from + 255)) + "\n";
  }
  return text;
}

// What reading ints(n) from line first on reports: memory holds 8192 words,
// so each name past V8192 is reported with opening and its name, and the
// table refuses a name past V8199.
std::string intreports(int n, int first, const std::string& opening) {
  std::string text;
  for (int k = 8193; k <= n; ++k) {
    const int from = (k - 1) / 256 * 256 + 1;
    text += (k <= 8199 ? opening : "ERROR: Symbol table full (8199 symbols) ") + "V" +
            std::to_string(k) + "\nLine " + std::to_string(first + (k - 1) / 256) + " : INT" +
            names(from, std::min(n, from + 255)) + " \n";
  }
  return text;
}

// What a run printed from reading t.bfm up to the checking pass.
std::string uptochecking(const Result& r) {
  const std::string from = "   Processing t.bfm\n";
  size_t start = r.console.find(from);
  if (start == std::string::npos) return "";
  start += from.size();
  return r.console.substr(start, r.console.find("  Checking\n", start) - start);
}

TEST(ScriptLimits, SymbolTables) {
  // Each table holds 8199 symbols and refuses the 8200th with a message; the
  // name in its last slot is still found once it is full. The global table
  // also takes the labels, defined while enumerating: MAIN's and then the
  // file-name table's, which the header's words 1 and 2 look up. Variables
  // of one word each overfill their 8192 words of memory before their table
  // is full, so those rows also hold the memory reports from V8193 on.
  const std::string passes = "  Enumerating\n  Assigning\n";
  const std::string address8198 =
      "ERROR: Address 8198 of variable V8199 does not fit a reference\nLine 35 : SET V8199 1 \n";
  const struct {
    const char* name;
    std::string script;
    std::string reports;                                // up to the checking pass
    std::vector<std::pair<size_t, std::string>> words;  // of a clean run's vector file
  } rows[] = {
      {"8199 local constants",
       "PROCEDURE MAIN\n" + constants(8199) + "WRITE W C8198 (C8198+C0+1) 0\nRETURN\n", passes,
       {{6, "00002006"}, {7, "00002007"}, {8, "00000000"}}},
      {"8201 local constants: the 8200th and the 8201st refused",
       "PROCEDURE MAIN\n" + constants(8201) + "WRITE W C8198 (C8198+C0+1) 0\nRETURN\n",
       "ERROR: Symbol table full (8199 symbols) C8199\nLine 8201 : CONSTANT C8199 8199 \n"
       "ERROR: Symbol table full (8199 symbols) C8200\nLine 8202 : CONSTANT C8200 8200 \n" +
           passes,
       {}},
      {"8197 global constants and two labels", constants(8197) + "PROCEDURE MAIN\nRETURN\n", passes,
       {{1, "00000005"}, {2, "00000007"}}},
      {"8198 global constants and two labels", constants(8198) + "PROCEDURE MAIN\nRETURN\n",
       "  Enumerating\nERROR: Symbol table full (8199 symbols) __label_NULL_FILENAMES\n"
       "Line 8200 : RETURN \n  Assigning\n",
       {}},
      {"8199 local variables", "PROCEDURE MAIN\n" + ints(8199) + "SET V8199 1\nRETURN\n",
       intreports(8199, 2, "ERROR: Too many  localvariables declared in procedure ") + passes, {}},
      {"8200 local variables", "PROCEDURE MAIN\n" + ints(8200) + "SET V8199 1\nRETURN\n",
       intreports(8200, 2, "ERROR: Too many  localvariables declared in procedure ") + passes, {}},
      // V8199's address, 8198, is reported where it is used: it is found.
      {"8199 global variables", ints(8199) + "PROCEDURE MAIN\nSET V8199 1\nRETURN\n",
       intreports(8199, 1, "ERROR: Too many  localvariables declared ") + address8198 + passes, {}},
      {"8200 global variables", ints(8200) + "PROCEDURE MAIN\nSET V8199 1\nRETURN\n",
       intreports(8200, 1, "ERROR: Too many  localvariables declared ") + address8198 + passes, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Result r = compile(row.script);
    EXPECT_EQ(uptochecking(r), row.reports);
    if (row.reports == passes) {
      expect_clean(r);
      for (const auto& word : row.words) {
        ASSERT_LT(word.first, r.vec.size());
        EXPECT_EQ(r.vec[word.first], word.second) << "vector word " << word.first;
      }
    } else {
      EXPECT_EQ(r.errors, static_cast<int>(count(row.reports, "\nLine ")));
      expect_error_body(r);
    }
  }
  {
    // With no room for either label, MAIN is not found either.
    Result r = compile(constants(8199) + "PROCEDURE MAIN\nRETURN\n");
    EXPECT_NE(r.console.find("ERROR: Symbol table full (8199 symbols) __call_MAIN\n"),
              std::string::npos);
    EXPECT_NE(r.console.find("ERROR: Symbol table full (8199 symbols) __label_NULL_FILENAMES\n"),
              std::string::npos);
    EXPECT_NE(r.console.find("ERROR: cannot find main\nBFM Compiler Completed"), std::string::npos);
    EXPECT_EQ(r.errors, 3);
    expect_error_body(r);
  }
}

TEST(ScriptLimits, VariableMemory) {
  {
    // A frame holds 8192 words. A local past them is reported and declared
    // all the same: the frame grows, and every local moves up by its size.
    Result r = compile("PROCEDURE MAIN\nINT A[8191] B\nDUMP\nINT C\nDUMP\nRETURN\n");
    EXPECT_EQ(reading(r),
              "  localvariables 2\n A=8192\n B=1\n"
              "ERROR: Too many  localvariables declared in procedure C\nLine 4 : INT C \n"
              "  localvariables 3\n A=8193\n B=2\n C=1\n");
    EXPECT_EQ(r.errors, 1);
    expect_error_body(r);
  }
  {
    // Global memory holds 8192 words the same way: ONE is declared at 8192,
    // an address that no reference can hold, and header word 3 counts it.
    Result r = compile("INT G[8191] H\nINT ONE\nPROCEDURE MAIN\nSET ONE 1\nRETURN\n");
    EXPECT_EQ(reading(r),
              "ERROR: Too many  localvariables declared ONE\nLine 2 : INT ONE \n"
              "ERROR: Address 8192 of variable ONE does not fit a reference\n"
              "Line 4 : SET ONE 1 \n");
    EXPECT_NE(r.console.find("   3 Global  localvariables Defined\n"), std::string::npos);
    EXPECT_EQ(r.errors, 2);
    expect_error_body(r);
    ASSERT_EQ(r.vec.size(), 6u);
    EXPECT_EQ(r.vec[3], "00002001");
  }
}

TEST(ScriptLimits, NestingStacks) {
  // Each stack holds so many open blocks. One opening statement more is
  // refused and leaves no record, no label and nothing on the stack, so the
  // closing statements of the blocks that did open still match up.
  const struct {
    std::string open;   // each opening statement that fits
    std::string extra;  // the one refused
    std::string close;
    int capacity;
    std::string message;
  } rows[] = {
      {"LOOP A 2", "LOOP A 2", "ENDLOOP", 256,
       "ERROR: Too many nested LOOP blocks, at most 256 can be open\n"},
      {"IF A", "WHILE A", "ENDIF", 256,
       "ERROR: Too many nested IF/WHILE blocks, at most 256 can be open\n"},
      {"CASE A", "CASE A", "ENDCASE", 255,
       "ERROR: Too many nested CASE blocks, at most 255 can be open\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.open);
    const std::string opens = "PROCEDURE MAIN\nINT A\n" + repeat(row.open + "\n", row.capacity);
    const std::string closes = repeat(row.close + "\n", row.capacity) + "RETURN\n";
    Result full = compile(opens + closes);
    expect_clean(full);
    Result r = compile(opens + row.extra + "\n" + closes);
    EXPECT_NE(r.console.find(row.message + "Line " + std::to_string(3 + row.capacity) + " : " +
                             row.extra + " \n"),
              std::string::npos)
        << r.console.substr(0, 2000);
    EXPECT_EQ(r.errors, 1);
    EXPECT_EQ(r.lens, full.lens);
    const std::string labels = "Global  localconstants Defined";
    EXPECT_EQ(lineof(r.console, labels), lineof(full.console, labels));
    expect_error_body(r);
  }
}

TEST(ScriptLimits, DottedNumberParts) {
  // Each of sixteen parts has a weight of its own, here 1 to 32768; a
  // seventeenth is reported and has none, so both values are 0xffff.
  std::string weights;
  for (int k = 0; k < 16; ++k) weights += " " + std::to_string(1 << k);
  const std::string sixteen = "1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1";
  Result r = compile("#SETPOINT" + weights + "\nCONSTANT E " + sixteen + "\nCONSTANT D " + sixteen +
                         ".5\nPROCEDURE MAIN\nRETURN\n",
                     {"-sym"});
  EXPECT_EQ(reading(r), "ERROR: Dotted number with more than 16 parts " + sixteen +
                            ".5\nLine 3 : CONSTANT D " + sixteen + ".5 \n");
  EXPECT_NE(r.console.find("\nGlobal Values\nE = 0x0000ffff\nD = 0x0000ffff\n"), std::string::npos);
  EXPECT_EQ(r.errors, 1);
  expect_error_body(r);
}

// One statement on line 2, between PROCEDURE MAIN and RETURN. A clean run
// writes the words of its records, RETURN's two and the four of the
// file-name record of "t.bfm".
struct StatementRow {
  const char* name;
  std::string statement;
  int len;             // words of the statement's records; 0 for an error
  std::string report;  // a report the console must hold; may be empty
  int64_t word1 = -1;  // word 1 of its first record, when it is checked
  int kept = 0;        // for an error: LEN of the record still made, if any
};

void check(const StatementRow& row) {
  SCOPED_TRACE(row.name);
  Result r = compile("PROCEDURE MAIN\n" + row.statement + "\nRETURN\n");
  EXPECT_NE(r.console.find(row.report), std::string::npos) << r.console.substr(0, 3000);
  if (row.len == 0) {
    EXPECT_EQ(r.errors, 1) << r.console.substr(0, 3000);
    expect_error_body(r);
    // PROCEDURE, RETURN, the file-name label and string, and the record the
    // statement still made.
    std::vector<int> lens = {0, 2, 0, 4};
    if (row.kept > 0) lens.insert(lens.begin() + 1, row.kept);
    EXPECT_EQ(r.lens, lens);
  } else {
    expect_clean(r);
    EXPECT_EQ(r.vectors, 5 + row.len + 2 + 4);
    if (row.word1 >= 0 && r.vec.size() > 6) {
      EXPECT_EQ(r.vec[6], hexword(static_cast<uint32_t>(row.word1)));
    }
  }
}

TEST(ScriptLimits, ManyFieldsInAStatement) {
  const StatementRow rows[] = {
      {"WRITEMULT with 256 fields", "WRITEMULT W 0" + repeat(" 1", 254), 257, "", 253},
      {"WRITEMULT with 257 fields", "WRITEMULT W 0" + repeat(" 1", 255), 0,
       "ERROR: Unexpected number of parameters - Expected> 4 Got 257\nLine 2 : WRITEMULT W 0 1 1"},
      {"READMULTCHK with 256 fields", "READMULTCHK W 0" + repeat(" 1", 254), 257, "", 253},
      {"READMULTCHK with 257 fields", "READMULTCHK W 0" + repeat(" 1", 255), 0,
       "ERROR: Unexpected number of parameters - Expected> 4 Got 257\n"
       "Line 2 : READMULTCHK W 0 1 1"},
      {"EXTWRITE with 256 fields", "EXTWRITE" + repeat(" 1", 256), 258, "", 255},
      {"EXTWRITE with 257 fields", "EXTWRITE" + repeat(" 1", 257), 0,
       "ERROR: Unexpected number of parameters Expected >=2 Got 257\nLine 2 : EXTWRITE 1 1"},
      {"TABLE with 256 fields", "TABLE T" + repeat(" 1", 255), 257, "", 255},
      {"TABLE with 257 fields", "TABLE T" + repeat(" 1", 256), 0,
       "ERROR: Unexpected number of parameters - Expected> 2 Got 257\nLine 2 : TABLE T 1 1"},
      {"INT with 256 names", "INT" + names(1, 256), 2, "", 256},
      {"INT with 257 names", "INT" + names(1, 257), 0,
       "ERROR: Unexpected number of parameters Expected 256 Got 257\nLine 2 : INT V1 V2"},
      // A CALL of 256 fields is compiled; a PROCEDURE has at most 8 fields,
      // so the count check then finds that it matches no procedure.
      {"CALL with 256 fields", "CALL MAIN" + repeat(" 1", 255), 0,
       "ERROR: Call parameters 256 do not match procedures 1 \nLine 2 : CALL MAIN 1 1", -1, 258},
      {"CALL with 257 fields", "CALL MAIN" + repeat(" 1", 256), 0,
       "ERROR: Unexpected number of parameters - Expected> 1 Got 257\nLine 2 : CALL MAIN 1 1"},
      {"SET with 600 fields", "INT V\nSET V 1" + repeat(" + 1", 299), 2 + 602, ""},
      {"PRINT with 300 parameters", "PRINT \"A\"" + repeat(" 1", 300), 303,
       "WARNING: No of % signs does not match supplied parameters\nLine 2 : PRINT \"A\" 1 1"},
  };
  for (const StatementRow& row : rows) check(row);
}

TEST(ScriptLimits, LongLinesStatementsFieldsAndNamesAreCompiledWhole) {
  const std::string name80(80, 'N');
  const StatementRow rows[] = {
      {"line of 1023 characters", "NOP" + std::string(1020, ' '), 1, ""},
      {"line of 1023 characters ending in CR", "NOP" + std::string(1019, ' ') + "\r", 1, ""},
      {"very long line", "WRITE W 0 " + std::string(100000, '1') + " 0", 4, ""},
      {"statement of two lines joined",
       "WRITE W 0 1 " + std::string(600, ' ') + "\\\n" + std::string(600, ' ') + "2", 4, ""},
      {"field of 256 characters", "WRITE W 0 " + std::string(256, '7') + " 0", 4, ""},
      {"string of 255 characters", "PRINT \"" + std::string(255, 'x') + "\"", 2 + 64, "",
       255 << 16},
      {"string of 256 characters", "PRINT \"" + std::string(256, 'x') + "\"", 0,
       "ERROR: String too long\nLine 2 : PRINT \"xxx", -1, 2 + 64},
      // The record keeps the first 255 characters.
      {"string of 300 characters", "PRINT \"" + std::string(300, 'x') + "\"", 0,
       "ERROR: String too long\nLine 2 : PRINT \"xxx", -1, 2 + 64},
      {"keyword of 128 characters", std::string(128, 'K'), 0,
       "Error: Unknown Command " + std::string(128, 'K') + "\nLine 2 : KKK"},
      {"name of 80 characters", "CONSTANT " + name80 + " 1\nWRITE W " + name80 + " 0 0", 4, ""},
      {"label name of 80 characters", "LABEL " + name80 + "\nJUMP " + name80, 2, ""},
  };
  for (const StatementRow& row : rows) check(row);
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
  Result r = compilefolder();
  EXPECT_NE(r.console.find("ERROR: More than 80 script files f79.bfm\nLine 81 : INCLUDE \"f79.bfm\" \n"
                           "ERROR: More than 80 script files f80.bfm\nLine 82 : INCLUDE \"f80.bfm\" \n"
                           "   Processing f3.bfm\n"),
            std::string::npos);
  EXPECT_EQ(count(r.console, "   Processing "), 81u);
  EXPECT_EQ(r.files, 80);
  EXPECT_EQ(r.errors, 2);
  expect_error_body(r);
}

TEST(ScriptLimits, IncludeDepth) {
  // A chain of files, each including the next: 64 of them nested below the
  // main script are read, and the INCLUDE of a 65th is refused.
  const struct {
    int depth;
    bool read;
  } rows[] = {{64, true}, {65, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.depth);
    ScratchWorkingFolder dir;
    writefile("t.bfm", "PROCEDURE MAIN\nINCLUDE \"d1.bfm\"\nRETURN\n");
    for (int k = 1; k <= row.depth; ++k) {
      writefile("d" + std::to_string(k) + ".bfm",
                k < row.depth ? "NOP\nINCLUDE \"d" + std::to_string(k + 1) + ".bfm\"\n" : "NOP\n");
    }
    Result r = compilefolder();
    EXPECT_EQ(count(r.console, "   Processing "), 65u);
    if (row.read) {
      expect_clean(r);
      // 64 NOPs, RETURN's two words and 65 file-name records of four words.
      EXPECT_EQ(r.vectors, 5 + 64 + 2 + 65 * 4);
    } else {
      EXPECT_NE(r.console.find("   Processing d64.bfm\n"
                               "ERROR: Include files nested more than 64 deep d65.bfm\n"
                               "Line 2 : INCLUDE \"d65.bfm\" \n  Enumerating\n"),
                std::string::npos)
          << r.console.substr(r.console.size() > 3000 ? r.console.size() - 3000 : 0);
      EXPECT_EQ(r.errors, 1);
      expect_error_body(r);
    }
  }
}

// A file that includes itself with no guard meets the bound as well, in the
// end-to-end cases include_self_unguarded and include_cycle, and a file that
// includes itself twice in include_self_twice; these are what happens after
// the bound was met.
TEST(ScriptLimits, IncludesOnceTheDepthBoundIsMet) {
  {
    // Every later INCLUDE of an open file is refused at once, also under
    // another path text: once in each of the 65 open levels.
    Result r = compile("INCLUDE \"t.bfm\"\nINCLUDE \"./t.bfm\"\n");
    EXPECT_EQ(count(r.console, "   Processing "), 65u);
    EXPECT_EQ(count(r.console, "ERROR: Include files nested more than 64 deep t.bfm\nLine 1 : "), 1u);
    EXPECT_EQ(count(r.console, "ERROR: Include files nested more than 64 deep ./t.bfm\nLine 2 : "), 65u);
    EXPECT_EQ(r.errors, 66 + 1);  // and MAIN is missing
    expect_error_body(r);
  }
  {
    // A file that is not open is still read. Three files that include each
    // other: t includes a and b, a includes b and t, b includes a and t.
    // The first chain t a b a b ... meets the bound at 65 open files; then
    // each open level refuses its second INCLUDE, and t's second INCLUDE
    // reads b and a once more.
    ScratchWorkingFolder dir;
    writefile("t.bfm", "INCLUDE \"a.bfm\"\nINCLUDE \"b.bfm\"\n");
    writefile("a.bfm", "INCLUDE \"b.bfm\"\nINCLUDE \"t.bfm\"\n");
    writefile("b.bfm", "INCLUDE \"a.bfm\"\nINCLUDE \"t.bfm\"\n");
    Result r = compilefolder();
    EXPECT_EQ(count(r.console, "   Processing "), 65u + 2u);
    EXPECT_EQ(count(r.console, "ERROR: Include files nested more than 64 deep "), 1u + 64u + 3u);
    expect_error_body(r);
  }
}

// The largest script the table holds: 16000 records, with 8000 symbols, 2000
// labels jumped to and 12000 statements that look constants up. Lookups are
// indexed, so this takes about a second even in a sanitizer build.
TEST(ScriptLimits, LargestScriptCompilesCleanly) {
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
  Result r = compile(script + "RETURN\n");
  expect_clean(r);
  EXPECT_NE(r.console.find("   Commands Generated 16000\n"), std::string::npos);
  EXPECT_NE(r.console.find("   8002 Global  localconstants Defined\n"), std::string::npos);
}

}  // namespace
