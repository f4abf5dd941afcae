// The four symbol tables and their operations.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "compiler.h"

// The bit of a table's namebits that stands for name.
inline uint64_t namebit(std::string_view name) {
  size_t key = (name.empty() ? 0u : static_cast<unsigned char>(name[0])) * 31u + name.size();
  return uint64_t{1} << (key % 64u);
}

// The first entry named name in table, through its index; 0 when none.
int findentry(const SymbolTable& table, std::string_view name);

// The same, passing at once over a name whose bit is clear: the lookups
// below are made for every field of every statement.
inline int findin(const SymbolTable& table, std::string_view name) {
  return (table.namebits & namebit(name)) == 0 ? 0 : findentry(table, name);
}

inline int findglobalvariable(Compiler& c, std::string_view name) {
  return findin(c.globalvariables, name);
}
inline int findvariable(Compiler& c, std::string_view name) {
  return findin(c.localvariables, name);
}
inline int findconstant(Compiler& c, std::string_view name) {
  return findin(c.localconstants, name);
}
inline int findglobalconstant(Compiler& c, std::string_view name) {
  return findin(c.globalconstants, name);
}
void createglobalvariable(Compiler& c, std::string_view name, int32_t size);
void createvariable(Compiler& c, std::string_view name, int32_t size);
void setconstant(Compiler& c, std::string_view name, int32_t value);
void setglobalconstant(Compiler& c, std::string_view name, int32_t value);
int32_t getglobalvariable(Compiler& c, std::string_view name);
int32_t getvariable(Compiler& c, std::string_view name);
int32_t getconstant(Compiler& c, std::string_view name);
int32_t getglobalconstant(Compiler& c, std::string_view name);
// Empties a table (RETURN does this to the local tables). Its entries stay
// for the next definitions to reuse.
void cleartable(SymbolTable& table);
// Empties a table and gives back the room of its entries, without taking
// any memory to do so: a run out of memory frees its tables this way.
void droptable(SymbolTable& table);

// True for the names the program forms for procedure entries ("__call_")
// and LABEL targets ("__label_"), which the label listing and the C header
// show: the first five characters of "__call", or all of "__label".
inline bool addresslabel(std::string_view name) {
  return name.compare(0, 5, "__call", 0, 5) == 0 || name.compare(0, 7, "__label") == 0;
}
