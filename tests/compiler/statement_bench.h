// A compiler with a capturing console, fed one statement at a time straight
// into a handler, the way the reader hands statements over.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "compiler.h"
#include "console.h"
#include "diagnostics.h"
#include "handlers.h"

using HandlerFn = void (*)(Compiler&, int, int, int);

// The line report every error report ends with, for the bench's statement.
#define REPORT "Line 7 : STMT\n"

struct Bench {
  Console console = Console::capturing();
  std::unique_ptr<Compiler> owned = std::make_unique<Compiler>(console);
  Compiler& c = *owned;

  explicit Bench(int st = 2) {
    c.st = st;
    for (size_t k = 1; k <= MAXMULTIPLIERS; ++k) c.point_multipliers[k] = 256;
  }

  // Hands one statement to a handler: the fields after the keyword and the
  // varref of each (missing ones are constant fields). Slots beyond the
  // field count keep what earlier statements left, as in the reader.
  void run(HandlerFn handler, int code, int expected, const std::vector<std::string>& fields,
           const std::vector<int32_t>& refs = {}) {
    setfield(c, 0, "KEYWORD");
    for (size_t k = 0; k < fields.size(); ++k) setfield(c, static_cast<int>(k) + 1, fields[k]);
    c.isvariable.assign(std::max(fields.size(), refs.size()) + 1, 0);
    for (size_t k = 0; k < refs.size(); ++k) c.isvariable[k + 1] = refs[k];
    c.ipline = "STMT";
    c.lineno = 7;
    c.source.cmdtext = "STMT";
    handler(c, code, expected, static_cast<int>(fields.size()));
  }

  const commandrecord& rec(int index) const { return c.commands.at(static_cast<size_t>(index)); }
  const commandrecord& last() const { return rec(c.NCMDS - 1); }
  std::string out() const { return console.text(); }
};

// Words 1 to LEN-1 of a record.
inline std::vector<int32_t> words(const commandrecord& r) {
  std::vector<int32_t> w;
  for (int k = 1; k < r.LEN; ++k) w.push_back(vectword(r, k));
  return w;
}

// Fields "1" to "count" as text.
inline std::vector<std::string> numbers(int count) {
  std::vector<std::string> f;
  for (int k = 1; k <= count; ++k) f.push_back(std::to_string(k));
  return f;
}

// One statement and what it must leave behind.
struct RecordCase {
  const char* name;
  HandlerFn handler;
  int code;
  int expected;
  std::vector<std::string> fields;
  std::vector<int32_t> refs;
  int st;
  bool kept;                    // a record was made
  int cmd;
  int len;
  int para;
  std::vector<int32_t> words;  // words 1 to LEN-1
  std::string output;          // the whole console output
  int errors;
};

inline void checkcases(const std::vector<RecordCase>& cases) {
  for (const RecordCase& t : cases) {
    SCOPED_TRACE(t.name);
    Bench b(t.st);
    b.run(t.handler, t.code, t.expected, t.fields, t.refs);
    EXPECT_EQ(b.out(), t.output);
    EXPECT_EQ(b.c.ERRCNT, t.errors);
    EXPECT_EQ(b.c.NCMDS, t.kept ? 1 : 0);
    if (!t.kept || b.c.NCMDS != 1) continue;
    const commandrecord& r = b.last();
    EXPECT_EQ(r.CMD, t.cmd);
    EXPECT_EQ(r.LEN, t.len);
    EXPECT_EQ(r.PARA, t.para);
    EXPECT_EQ(words(r), t.words);
  }
}
