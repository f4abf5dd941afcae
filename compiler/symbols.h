// The four symbol tables and their operations.
#pragma once

#include <string>

#include "compiler.h"

int findglobalvariable(Compiler& c, const std::string& name);
int findvariable(Compiler& c, const std::string& name);
int findconstant(Compiler& c, const std::string& name);
int findglobalconstant(Compiler& c, const std::string& name);
void createglobalvariable(Compiler& c, const std::string& name, int32_t size);
void createvariable(Compiler& c, const std::string& name, int32_t size);
void setconstant(Compiler& c, const std::string& name, int32_t value);
void setglobalconstant(Compiler& c, const std::string& name, int32_t value);
int32_t getglobalvariable(Compiler& c, const std::string& name);
int32_t getvariable(Compiler& c, const std::string& name);
int32_t getconstant(Compiler& c, const std::string& name);
int32_t getglobalconstant(Compiler& c, const std::string& name);
// Empties a table (RETURN does this to the local tables).
void cleartable(symboltable& table);
