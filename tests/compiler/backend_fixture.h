// A fresh compiler with a capturing console, and a way to feed one statement
// straight to a handler without the reader.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "compiler.h"
#include "console.h"

struct CompilerFixture {
  Console console = Console::capturing();
  std::unique_ptr<Compiler> compiler = std::make_unique<Compiler>(console);
  Compiler& c = *compiler;

  // Puts the fields (keyword first) and their references into the parameter
  // list and starts the current record the way the reader does; returns n,
  // the number of fields after the keyword.
  int statement(const std::vector<std::string>& fields, const std::vector<int32_t>& refs = {},
                int line = 1) {
    std::string text;
    for (const std::string& f : fields) text += (text.empty() ? "" : " ") + f;
    c.ipline = text;
    c.lineno = line;
    for (size_t k = 0; k < fields.size(); ++k) setfield(c, static_cast<int>(k), fields[k]);
    c.isvariable.assign(std::max(fields.size(), refs.size()), 0);
    for (size_t k = 0; k < refs.size(); ++k) c.isvariable[k] = refs[k];
    c.source.cmdtext = text;
    c.source.SRCLINE = line;
    c.source.SRCFILE = c.filenameno;
    return static_cast<int>(fields.size()) - 1;
  }

  // A text and words in the compiler's record store, for a hand-built
  // record.
  RecordText text(const std::string& t) { return c.store.text(t); }
  RecordWords words(std::initializer_list<int32_t> list) {
    RecordWords w = c.store.words(list.size());
    size_t k = 0;
    for (int32_t word : list) w[k++] = word;
    return w;
  }

  const commandrecord& record(int i) const { return c.commands.at(static_cast<size_t>(i)); }
  uint32_t word(int i, int w) const {
    return static_cast<uint32_t>(vectword(record(i), w));
  }
  std::string output() {
    std::string text = console.text();
    console.clear();
    return text;
  }
};
