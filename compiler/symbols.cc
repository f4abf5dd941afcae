// The four symbol tables: global and local constants, local and global
// variables, with the addresses and frame addresses of the variables.
#include "symbols.h"

#include <string>

#include "diagnostics.h"

namespace {

// Reports message, whose one %s takes name, as an error of the current
// statement. The name is copied only here, to end it with a NUL.
void nameerror(Compiler& c, const char* message, std::string_view name) {
  c.out.printf(message, std::string(name).c_str());
  disperror(c);
}

// Adds an entry at the end of the table; 0 when the table is full (reported).
int add(Compiler& c, SymbolTable& table, std::string_view name) {
  if (table.count >= MAXSYMBOLS) {
    c.out.printf("ERROR: Symbol table full (%d symbols) %s\n", MAXSYMBOLS,
                 std::string(name).c_str());
    disperror(c);
    return 0;
  }
  int k = ++table.count;
  if (table.entries.size() <= static_cast<size_t>(k)) table.entries.resize(static_cast<size_t>(k) + 1);
  symbolentry& e = table.entries[static_cast<size_t>(k)];
  e = symbolentry{};
  e.symname = name;
  table.index.emplace(e.symname, k);
  table.namebits |= namebit(name);
  return k;
}

int32_t get(Compiler& c, const SymbolTable& table, std::string_view name, const char* message) {
  int k = findin(table, name);
  if (k > 0) return table.entries[static_cast<size_t>(k)].symvalue;
  nameerror(c, message, name);
  return 0;
}

}  // namespace

int findentry(const SymbolTable& table, std::string_view name) {
  auto it = table.index.find(name);
  return it == table.index.end() ? 0 : it->second;
}

void createglobalvariable(Compiler& c, std::string_view name, int32_t size) {
  if (findglobalvariable(c, name) > 0) {
    nameerror(c, "ERROR: Redefined a variable or label %s\n", name);
    return;
  }
  int k = add(c, c.globalvariables, name);
  if (k == 0) return;
  c.globalvariables.entries[static_cast<size_t>(k)].symvalue = c.NextGlobalvariables;
  c.NextGlobalvariables = static_cast<int32_t>(static_cast<uint32_t>(c.NextGlobalvariables) +
                                               static_cast<uint32_t>(size));
  if (c.NextGlobalvariables > MAXVARIABLEWORDS) {
    nameerror(c, "ERROR: Too many  localvariables declared %s\n", name);
  }
}

void createvariable(Compiler& c, std::string_view name, int32_t size) {
  if (findvariable(c, name) > 0) {
    nameerror(c, "ERROR: Redefined a variable or label %s\n", name);
    return;
  }
  int k = add(c, c.localvariables, name);
  if (k == 0) return;
  c.Nextlocalvariables = static_cast<int32_t>(static_cast<uint32_t>(c.Nextlocalvariables) +
                                              static_cast<uint32_t>(size));
  c.localvariables.entries[static_cast<size_t>(k)].symsize = size;
  if (c.Nextlocalvariables > MAXVARIABLEWORDS) {
    nameerror(c, "ERROR: Too many  localvariables declared in procedure %s\n", name);
  }
  // The frame grows downward from the last declared local: each address is
  // the size of that local and of every local declared after it.
  uint32_t sum = 0;
  for (int j = c.localvariables.count; j >= 1; --j) {
    symbolentry& e = c.localvariables.entries[static_cast<size_t>(j)];
    sum += static_cast<uint32_t>(e.symsize);
    e.symvalue = static_cast<int32_t>(sum);
  }
}

void setconstant(Compiler& c, std::string_view name, int32_t value) {
  if (findconstant(c, name) > 0) {
    nameerror(c, "ERROR: Redefined a constant or label %s\n", name);
    return;
  }
  int k = add(c, c.localconstants, name);
  if (k > 0) c.localconstants.entries[static_cast<size_t>(k)].symvalue = value;
}

void setglobalconstant(Compiler& c, std::string_view name, int32_t value) {
  int k = findglobalconstant(c, name);
  if (k > 0) {
    nameerror(c, "ERROR: Redefined a global or label %s\n", name);
  } else {
    k = add(c, c.globalconstants, name);
    if (k == 0) return;
    c.globalconstants.entries[static_cast<size_t>(k)].symvalue = value;
  }
  if (c.debug >= 2) {
    const symbolentry& e = c.globalconstants.entries[static_cast<size_t>(k)];
    c.out.printf("Set Global %d %s=%08x\n", c.globalconstants.count, e.symname.c_str(),
                 static_cast<unsigned>(e.symvalue));
  }
}

int32_t getglobalvariable(Compiler& c, std::string_view name) {
  return get(c, c.globalvariables, name, "ERROR UNDEFINED Global variable %s\n");
}
int32_t getvariable(Compiler& c, std::string_view name) {
  return get(c, c.localvariables, name, "ERROR UNDEFINED variable %s\n");
}
int32_t getconstant(Compiler& c, std::string_view name) {
  return get(c, c.localconstants, name, "ERROR UNDEFINED constant %s\n");
}
int32_t getglobalconstant(Compiler& c, std::string_view name) {
  return get(c, c.globalconstants, name, "ERROR UNDEFINED global %s\n");
}

void cleartable(SymbolTable& table) {
  table.count = 0;
  table.index.clear();
  table.namebits = 0;
}

void droptable(SymbolTable& table) {
  cleartable(table);
  // Shrinking a deque frees the blocks past the first and takes none; entry
  // 0, which no name has, stays, so the table is empty rather than broken.
  table.entries.resize(1);
}
