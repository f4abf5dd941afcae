// The converter's state (names, trace level, open files, the HEX writer's
// page, the outcome flags and the console sink everything prints through),
// its capacities and addresses, and its error report.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

#include "console.h"

constexpr int MAXVALUES = 100;           // values in one record of a value list
constexpr int MAXFILL = 16384;           // words one FILL writes at most
constexpr int MAXTEXT = 100;             // characters of a TEXT string, padding included
constexpr int MAXMARQUE = 54;            // characters of a MARQUE string (27 words fit one message)
constexpr int RECORDWORDS = 16;          // words per record of writeblock
constexpr int SABUFWORDS = 32;           // words of one sub-address buffer
constexpr uint32_t BCREGBASE = 0x20000;  // byte address of bus-controller register 0
constexpr uint32_t RTREGBASE = 0x4000;   // byte address of remote-terminal register 0
constexpr uint32_t RTRXBASE = 0;         // word address of the receive buffers
constexpr uint32_t RTTXBASE = 0x400;     // word address of the transmit buffers
constexpr char QUOTECHAR = '"';

struct Converter {
  explicit Converter(Console console = Console()) : out(std::move(console)) {}

  std::string filename_in = "bcsetup.txt";  // the command file
  std::string filename_out = "test.hex";    // the Intel HEX file
  int debuglevel = 0;          // 0 none, 1 lines and records, 2 values and handlers
  std::FILE* fin = nullptr;    // the command file while it is read
  std::FILE* fout = nullptr;   // the Intel HEX file while it is written
  int32_t upperaddress = -1;   // upper half of the last extended linear address written
  bool errorprinted = false;   // a message beginning "Error" or "ERROR" was printed
  bool optionfailed = false;   // an argument matched no option
  bool writefailed = false;    // the HEX file could not be written in full
  Console out;
};

// Prints a message that reports a fault, and remembers that one was printed.
void printerror(Converter& c, const char* format, ...) CONSOLE_PRINTF(2, 3);
