// The compiler test fixture: a fresh compiler with a capturing console, one
// statement at a time handed to the handler of its row in the program's own
// keyword table, the way the reader hands it over, the records kept and the
// console text; records built by hand for the passes and writers, kept the
// way handlers keep theirs; and tables of statements, a row each, with what
// each must leave behind.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "compiler.h"
#include "console.h"
#include "driver.h"
#include "handlers.h"
#include "keywords.h"

// The openings of the two count messages, which go on "%d Got %d\n".
inline const std::string COUNT = "ERROR: Unexpected number of parameters Expected ";
inline const std::string ATLEAST = "ERROR: Unexpected number of parameters - Expected> ";

// A count message: one of the openings above with its two numbers.
inline std::string got(const std::string& opening, int expected, int n) {
  return opening + std::to_string(expected) + " Got " + std::to_string(n) + "\n";
}

// A keyword of a fixed count and what its statements must show: the command
// code of its record, and the number of fields it takes.
struct Fixed {
  const char* keyword;
  int code;
  int count;
};

// The row of the program's keyword table that the reader picks for a
// statement with this keyword. Handler tests take their rows from here, so
// a row's code, count or handler is tested with its handler.
inline const KeywordRow& row(const std::string& keyword) {
  int i = firstrow(keyword);
  if (i < 0) {
    std::fprintf(stderr, "no row of the keyword table matches %s\n", keyword.c_str());
    std::abort();
  }
  return keywords[i];
}

// Declared variables: a field whose text is one of these names refers to
// it, as the reader finds it; every other field is a constant.
using Vars = std::vector<std::pair<std::string, int32_t>>;

// The fields of a statement's text, keyword first: blanks part them, and a
// field in double quotes keeps its blanks and loses its quotes.
inline std::vector<std::string> splitfields(const std::string& text) {
  std::vector<std::string> fields;
  size_t at = 0;
  while (at < text.size()) {
    if (text[at] == ' ') {
      ++at;
    } else if (text[at] == '"') {
      size_t end = text.find('"', at + 1);
      if (end == std::string::npos) end = text.size();
      fields.push_back(text.substr(at + 1, end - at - 1));
      at = end + 1;
    } else {
      size_t end = text.find(' ', at);
      if (end == std::string::npos) end = text.size();
      fields.push_back(text.substr(at, end - at));
      at = end;
    }
  }
  return fields;
}

// The numbers from first to last as the fields of a statement.
inline std::string numbers(int first, int last) {
  std::string text;
  for (int k = first; k <= last; ++k) text += (k == first ? "" : " ") + std::to_string(k);
  return text;
}

// What a record holds, built from a record or written as expected, for
// comparing the two side by side, each column named where it is written:
//   Record(C_WHEN, 4, 2, {1, N, 0}).label("__caselabel7_0").fixup(3, "__caselabel7_1")
struct Record {
  Record(int cmd, int len, int para, std::vector<int32_t> words)
      : cmd(cmd), len(len), para(para), words(std::move(words)) {}
  explicit Record(const commandrecord& r)
      : cmd(r.CMD),
        len(r.LEN),
        para(r.PARA),
        labelname(r.labelname.str()),
        fixupword(r.FIXUP),
        fixupname(r.fixupname.str()) {
    for (int k = 1; k < r.LEN; ++k) words.push_back(vectword(r, k));
  }

  Record& label(const std::string& name) {
    labelname = name;
    return *this;
  }
  Record& fixup(int word, const std::string& name) {
    fixupword = word;
    fixupname = name;
    return *this;
  }

  // One line: "CMD 62 LEN 4 PARA 0x11 words {8193, 2, 3}", then the label
  // and the fix-up when there are any.
  std::string text() const {
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%x", static_cast<unsigned>(para));
    std::string t =
        "CMD " + std::to_string(cmd) + " LEN " + std::to_string(len) + " PARA " + hex + " words {";
    for (size_t k = 0; k < words.size(); ++k) {
      if (words[k] > -4096 && words[k] < 4096) {
        t += std::to_string(words[k]);
      } else {
        std::snprintf(hex, sizeof hex, "0x%x", static_cast<unsigned>(words[k]));
        t += hex;
      }
      t += k + 1 < words.size() ? ", " : "";
    }
    t += "}";
    if (!labelname.empty()) t += " label " + labelname;
    if (fixupword != 0 || !fixupname.empty()) t += " fixup " + std::to_string(fixupword) + " " + fixupname;
    return t;
  }
  friend bool operator==(const Record& a, const Record& b) { return a.text() == b.text(); }
  friend std::ostream& operator<<(std::ostream& out, const Record& r) { return out << r.text(); }

  int cmd;
  int len;
  int para;
  std::vector<int32_t> words;  // words 1 to LEN-1
  std::string labelname;
  int fixupword = 0;
  std::string fixupname;
};

// A record built by hand, as a handler leaves it, for the passes and the
// writers; CompilerFixture::keep starts it from its source and keeps it
// through commitrecord, the way handlers keep theirs. Each column is named
// where it is written:
//   Hand(C_JMP, 2).source(3, "JUMP L").fixup(1, "__label_P_L")
struct Hand {
  Hand(int cmd, int len) : cmd(cmd), len(len) {}

  // Words 0 to LEN-1, their number the record's LEN.
  Hand& words(std::vector<int32_t> list) {
    vect = std::move(list);
    len = static_cast<int>(vect.size());
    return *this;
  }
  Hand& source(int line, const std::string& text) {
    srcline = line;
    cmdtext = text;
    return *this;
  }
  Hand& file(int value) {
    srcfile = value;
    return *this;
  }
  Hand& para(int value) {
    parabits = value;
    return *this;
  }
  Hand& nparams(int value) {
    params = value;
    return *this;
  }
  // Its address, as enumerate would give it.
  Hand& at(int address) {
    ia = address;
    return *this;
  }
  Hand& label(const std::string& name) {
    labelname = name;
    return *this;
  }
  Hand& fixup(int word, const std::string& name) {
    fixupword = word;
    fixupname = name;
    return *this;
  }

  int cmd;
  int len;
  std::vector<int32_t> vect;
  int srcline = 0;
  int srcfile = 0;
  std::string cmdtext;
  int parabits = 0;
  int params = 0;
  int ia = 0;
  std::string labelname;
  int fixupword = 0;
  std::string fixupname;
};

// A fresh compiler as the driver starts it, with a capturing console.
struct CompilerFixture {
  Console console = Console::capturing();
  std::unique_ptr<Compiler> owned = std::make_unique<Compiler>(console);
  Compiler& c = *owned;
  Vars variables;  // for the statements to come

  CompilerFixture() { initialise(c); }

  // Puts a statement (keyword first) into the parameter list and makes it
  // the source of the next record, as the reader does before dispatching;
  // returns n, the number of fields after the keyword. Slots beyond the
  // field count keep what earlier statements left there, as in the reader.
  // Of two variables of one name, the later counts.
  int statement(const std::string& text, int line = 1) {
    const std::vector<std::string> fields = splitfields(text);
    c.isvariable.assign(fields.size(), 0);
    for (size_t k = 0; k < fields.size(); ++k) {
      setfield(c, static_cast<int>(k), fields[k]);
      for (const auto& v : variables) {
        if (k > 0 && fields[k] == v.first) c.isvariable[k] = v.second;
      }
    }
    c.ipline = text;
    c.lineno = line;
    c.source.cmdtext = text;
    c.source.SRCLINE = line;
    c.source.SRCFILE = c.filenameno;
    return static_cast<int>(fields.size()) - 1;
  }

  // Hands a statement to the handler of its keyword's row, with the row's
  // code and count; text holds the fields after the keyword.
  void run(const KeywordRow& k, const std::string& text = "", int line = 1) {
    int n = statement(text.empty() ? k.keyword : k.keyword + (" " + text), line);
    k.handler(c, k.code, k.expected, n);
  }

  // The console text since the last call.
  std::string output() {
    std::string text = console.text();
    console.clear();
    return text;
  }
  // The console text of reports about the last statement: each message,
  // then the line report.
  std::string reports(const std::vector<std::string>& messages) const {
    std::string text;
    for (const std::string& m : messages) {
      text += m + "Line " + std::to_string(c.lineno) + " : " + c.ipline + "\n";
    }
    return text;
  }

  const commandrecord& record(int i) const { return c.commands.at(static_cast<size_t>(i)); }
  const commandrecord& last() const { return record(c.NCMDS - 1); }
  uint32_t word(int i, int w) const { return static_cast<uint32_t>(vectword(record(i), w)); }
  // Words 1 to LEN-1 of record i.
  std::vector<int32_t> words(int i) const { return Record(record(i)).words; }

  // Keeps a record built by hand and returns its index in the table.
  int keep(const Hand& h) {
    c.source.cmdtext = h.cmdtext;
    c.source.SRCLINE = h.srcline;
    c.source.SRCFILE = h.srcfile;
    commandrecord r = startrecord(c, h.cmd, h.len);
    r.PARA = h.parabits;
    r.NPARAMS = h.params;
    r.IA = h.ia;
    for (size_t w = 0; w < h.vect.size(); ++w) set_paraI(r, static_cast<int>(w), h.vect[w]);
    if (!h.labelname.empty()) set_label(c, r, h.labelname);
    if (h.fixupword != 0) set_fixup(c, r, h.fixupword, h.fixupname);
    commitrecord(c, std::move(r));
    return c.NCMDS - 1;
  }
};

// A row of a table of statements: one statement, run in a fresh compiler,
// and what it must leave behind, each column named where the row is
// written:
//   Statement("W adds 2", row("WRITE"), "W 1 2 3").record(C_WRITE + 2, 4, 0, {1, 2, 3})
//   Statement("too few", row("WRITE"), "W 1").refused().reports({COUNT + "4 Got 2\n"})
// A row states either record(...) or refused().
struct Statement {
  Statement(std::string name, const KeywordRow& keyword, std::string text = "")
      : name(std::move(name)), keyword(&keyword), text(std::move(text)) {}

  // Every field whose text is field refers to the variable ref.
  Statement& var(const std::string& field, int32_t ref) {
    vars.emplace_back(field, ref);
    return *this;
  }
  // The procedure state before it: 2 in a procedure's body (the default),
  // 1 right after PROCEDURE, 0 outside.
  Statement& st(int value) {
    state = value;
    return *this;
  }
  Statement& line(int value) {
    lineno = value;
    return *this;
  }
  // It keeps one record with these words 1 to LEN-1.
  Statement& record(int cmd, int len, int para, std::vector<int32_t> words) {
    expected = Record(cmd, len, para, std::move(words));
    kept = true;
    told = true;
    return *this;
  }
  Statement& label(const std::string& name) {
    expected.label(name);
    return *this;
  }
  Statement& fixup(int word, const std::string& name) {
    expected.fixup(word, name);
    return *this;
  }
  // It keeps no record.
  Statement& refused() {
    kept = false;
    told = true;
    return *this;
  }
  // Its reports, each followed by the line report; one starting "ERROR"
  // counts an error, one starting "WARNING" a warning. None by default.
  Statement& reports(std::vector<std::string> list) {
    messages = std::move(list);
    return *this;
  }

  std::string name;
  const KeywordRow* keyword;
  std::string text;
  Vars vars;
  int state = 2;
  int lineno = 1;
  bool told = false;
  bool kept = false;
  Record expected{0, 0, 0, {}};
  std::vector<std::string> messages;
};

// Runs every row, with the variables declared for the whole table and
// those the row names itself.
inline void checkrows(const Vars& declared, const std::vector<Statement>& rows) {
  for (const Statement& entry : rows) {
    SCOPED_TRACE(entry.name);
    if (!entry.told) ADD_FAILURE() << "the row states neither record() nor refused()";
    CompilerFixture f;
    f.c.st = entry.state;
    f.variables = declared;
    f.variables.insert(f.variables.end(), entry.vars.begin(), entry.vars.end());
    f.run(*entry.keyword, entry.text, entry.lineno);
    int errors = 0;
    int warnings = 0;
    for (const std::string& m : entry.messages) {
      errors += m.compare(0, 5, "ERROR") == 0 ? 1 : 0;
      warnings += m.compare(0, 7, "WARNING") == 0 ? 1 : 0;
    }
    const std::string console = f.output();
    EXPECT_EQ(console, f.reports(entry.messages));
    EXPECT_EQ(f.c.ERRCNT, errors);
    EXPECT_EQ(f.c.WARNCNT, warnings);
    const std::string record =
        f.c.NCMDS == 1 ? Record(f.last()).text() : std::to_string(f.c.NCMDS) + " records";
    EXPECT_EQ(record, entry.kept ? entry.expected.text() : "0 records");
  }
}

inline void checkrows(const std::vector<Statement>& rows) { checkrows({}, rows); }
