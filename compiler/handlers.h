// Statement handlers, one family per commands_*.cc file. Each is called with
// the command code of its keyword row, the row's expected count and n, the
// number of fields after the keyword.
#pragma once

#include <cstdint>
#include <string_view>

#include "compiler.h"

// The record of an emitting statement, from start to table: startrecord
// makes it from the statement's source (c.source) with its command code, no
// variable words yet and its len words, all 0; the setters fill it; and
// commitrecord keeps it. Handlers set a record's texts through these too,
// never through the record store.
commandrecord startrecord(Compiler& c, int code, int len);
// Stores value as word w of r. A word outside the record is not stored:
// such a word would never reach the vector file.
void set_paraI(commandrecord& r, int word, int32_t value);
// Stores field k as word w of r, as a constant's value or as the field's
// varref with its PARA bit. Returns the word's value, also for a word
// outside the record (CASE keeps its variable that way).
int32_t set_para(Compiler& c, commandrecord& r, int word, int k);
// Defines label at r: the label takes r's vector address.
void set_label(Compiler& c, commandrecord& r, std::string_view label);
// Makes word w of r the fix-up that receives the value of label once every
// label has its address.
void set_fixup(Compiler& c, commandrecord& r, int word, std::string_view label);
// Moves r into the command table; with the table full it reports that
// instead, drops r and returns false. The room of a dropped record's texts
// and words stays unused in the record store.
bool commitrecord(Compiler& c, commandrecord&& r);
// Empties the command table and gives back the record store, without taking
// any memory to do so: a run out of memory frees them this way.
void droprecords(Compiler& c);

// commands_plain.cc
void process_basecmd(Compiler& c, int code, int expected, int n);
void process_basecmdv(Compiler& c, int code, int expected, int n);
void process_extwrite(Compiler& c, int code, int expected, int n);
void process_echo(Compiler& c, int code, int expected, int n);
void process_setup(Compiler& c, int code, int expected, int n);

// commands_memory.cc
void process_mem(Compiler& c, int code, int expected, int n);
void process_memv(Compiler& c, int code, int expected, int n);
void process_memt(Compiler& c, int code, int expected, int n);
void process_iotest(Compiler& c, int code, int expected, int n);

// commands_constants.cc
void process_symbol(Compiler& c, int code, int expected, int n);
void process_setpoint(Compiler& c, int code, int expected, int n);
void process_ccode(Compiler& c, int code, int expected, int n);
void process_comment(Compiler& c);
void process_ignore(Compiler& c);

// commands_variables.cc
void process_int(Compiler& c, int code, int expected, int n);
void process_set(Compiler& c, int code, int expected, int n);

// commands_procedures.cc
void process_procedure(Compiler& c, int code, int expected, int n);
void process_return(Compiler& c, int code, int expected, int n);
void process_call(Compiler& c, int code, int expected, int n);
void process_label(Compiler& c, int code, int expected, int n);
void process_jump(Compiler& c, int code, int expected, int n);

// commands_blocks.cc
// A block closed with none of its kind open, or left open at RETURN.
extern const char* const loopmismatch;
extern const char* const ifmismatch;
extern const char* const casemismatch;
void process_loop(Compiler& c, int code, int expected, int n);
void process_endloop(Compiler& c, int code, int expected, int n);
void process_if(Compiler& c, int code, int expected, int n);
void process_elseif(Compiler& c, int code, int expected, int n);
void process_endif(Compiler& c, int code, int expected, int n);
void process_case(Compiler& c, int code, int expected, int n);
void process_when(Compiler& c, int code, int expected, int n);
void process_endcase(Compiler& c, int code, int expected, int n);

// commands_strings.cc
void process_string(Compiler& c, int code, int expected, int n);
void process_table(Compiler& c, int code, int expected, int n);
