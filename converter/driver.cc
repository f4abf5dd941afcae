// The converter's frame: the run, its options and help, the keyword table
// and the loop that hands each command line to its handler.
#include "driver.h"

#include <cstring>
#include <new>
#include <string>

#include "chars.h"
#include "filekind.h"
#include "hexwriter.h"
#include "keywords.h"
#include "lines.h"
#include "outputfile.h"
#include "samefile.h"

namespace {

enum class OptionAction { Help, In, Out, Txt, Debug, Xdebug };

// An argument matches when its first `length` characters are the option's;
// the first matching row wins, so "-help" is "-h" and "-input" is "-in".
struct OptionRow {
  const char* option;
  int length;
  OptionAction action;
};

const OptionRow optiontable[] = {
    {"-h", 2, OptionAction::Help},       {"-in", 3, OptionAction::In},
    {"-out", 4, OptionAction::Out},      {"-txt", 4, OptionAction::Txt},
    {"-debug", 6, OptionAction::Debug},  {"-xdebug", 7, OptionAction::Xdebug},
};

const char* const helptext[] = {
    "Program converts command file to Intel hex \n",
    "tamsvik  -in infile.txt -out outfile.ihx [-debug]\n",
    "tamsvik  -txt infile  [-debug]\n",
    "BC Support\n",
    "  MEM  ADDR DATA [DATA] ... [DATA]\n",
    "  FILL ADDR DATA N INC\n",
    "  TEXT ADDR \"ASCII STRING\"\n",
    "  REG  N DATA\n",
    "  CONTROL   DATA\n",
    "  SETUP     DATA\n",
    "  LISTPTR   DATA\n",
    "  MSGPTR    DATA\n",
    "  CLOCK     DATA\n",
    "  ASYNCPTR  DATA\n",
    "  STACKPTR  DATA\n",
    "  INTERRUPT DATA\n",
    "  START\n",
    "  STOP\n",
    "  ABORT\n",
    "  ASYNC\n",
    "RT Support (Assumes CMODE=0)\n",
    "  RTRESET    ... resets the RT \n",
    "  RTSAINIT   ... initilalises all RT TX and clears RX sub addresses\n",
    "  RT N       ... sets the RT to RT N\n",
    "  RTVWORD DATA  Sets the RT Vector Word \n",
    "  RTREG N DATA  N=DWORD Register address 0=4000 1=4002 etc\n",
    "  RTSA SA DATA INC \n",
    "DATA Values\n",
    "  1234  Decimal\n",
    "  A123  Hex, auto\n",
    "  #1A34 Hex\n",
    "  1.1.5.23  1553B command word\n",
    "  \n",
};

// Every handler is called alike; `arg` is the row's mode, register,
// value or terminal number.
using Handler = void (*)(Converter& c, const char* line, int& pos, int arg);

void commentline(Converter& c, const char* line, int& pos, int) { process_commentline(c, line, pos); }
void memreg(Converter& c, const char* line, int& pos, int mode) { process_memreg(c, line, pos, mode); }
void text(Converter& c, const char* line, int& pos, int) { process_text(c, line, pos); }
void fill(Converter& c, const char* line, int& pos, int) { process_fill(c, line, pos); }
void bcreg(Converter& c, const char* line, int& pos, int reg) { process_bcreg(c, line, pos, reg); }
void bccommand(Converter& c, const char*, int&, int value) { setbcreg(c, 0, value); }
void rtreset(Converter& c, const char*, int&, int) { process_rtreset(c); }
void rtsainit(Converter& c, const char*, int&, int) { process_rtsainit(c); }
void rtsa(Converter& c, const char* line, int& pos, int) { process_rtsa(c, line, pos); }
void rtreg(Converter& c, const char* line, int& pos, int) { process_rtreg(c, line, pos); }
void rtvword(Converter& c, const char* line, int& pos, int reg) { process_rtvword(c, line, pos, reg); }
void marque(Converter& c, const char* line, int& pos, int rt) { process_marque(c, line, pos, rt); }
void rt(Converter& c, const char* line, int& pos, int) { process_rt(c, line, pos); }
void passover(Converter&, const char*, int&, int) {}

// A keyword field matches a row when its first `length` characters are the
// keyword's, case as written. Rows sharing a prefix are ordered so that the
// longer keyword is tried first, and RT comes last of the RT keywords.
struct KeywordRow {
  const char* keyword;
  int length;
  Handler handler;
  int arg;
};

const KeywordRow keywordtable[] = {
    {"#", 1, commentline, 0},
    {"MEM", 3, memreg, 0},
    {"REG", 3, memreg, 1},
    {"TEXT", 4, text, 0},
    {"FILL", 4, fill, 0},
    {"CONTROL", 7, bcreg, 0},
    {"SETUP", 5, bcreg, 1},
    {"LISTPTR", 7, bcreg, 2},
    {"MSGPTR", 6, bcreg, 3},
    {"CLOCK", 5, bcreg, 4},
    {"ASYNCPTR", 8, bcreg, 5},
    {"STACKPTR", 8, bcreg, 6},
    {"INTERRUPT", 8, bcreg, 7},
    {"START", 5, bccommand, 1},
    {"STOP", 4, bccommand, 2},
    {"ABORT", 5, bccommand, 4},
    {"ASYNC", 5, bccommand, 8},
    {"RTRESET", 6, rtreset, 0},
    {"RTSAINIT", 7, rtsainit, 0},
    {"RTSA", 4, rtsa, 0},
    {"RTREG", 5, rtreg, 0},
    {"RTVWORD", 6, rtvword, 4},
    {"MARQUE", 6, marque, 2},
    {"RT", 2, rt, 0},
    {"[", 1, passover, 0},
    {"]", 1, passover, 0},
};

bool prefixmatch(const char* text, const char* key, int length) {
  return std::strncmp(text, key, static_cast<size_t>(length)) == 0;
}

}  // namespace

void printusage(Converter& c) {
  for (const char* line : helptext) c.out.write(line);
}

int parseoptions(Converter& c, int argc, const char* const* argv) {
  if (argc <= 1) return 0;
  for (int i = 1; i < argc; i++) {
    const char* arg = argv[i];
    const OptionRow* row = nullptr;
    for (const OptionRow& candidate : optiontable) {
      if (prefixmatch(arg, candidate.option, candidate.length)) {
        row = &candidate;
        break;
      }
    }
    if (row == nullptr) return 0;
    bool needsname = row->action == OptionAction::In || row->action == OptionAction::Out ||
                     row->action == OptionAction::Txt;
    if (needsname && i + 1 >= argc) {
      printerror(c, "Error: no file name after %s\n", arg);
      return 1;
    }
    switch (row->action) {
      case OptionAction::Help:
        printusage(c);
        break;
      case OptionAction::In:
        c.filename_in = argv[++i];
        break;
      case OptionAction::Out:
        c.filename_out = argv[++i];
        break;
      case OptionAction::Txt:
        c.filename_in = std::string(argv[i + 1]) + ".txt";
        c.filename_out = std::string(argv[i + 1]) + ".hex";
        ++i;
        break;
      case OptionAction::Debug:
        c.debuglevel = 1;
        break;
      case OptionAction::Xdebug:
        c.debuglevel = 2;
        break;
    }
  }
  return 1;
}

int convertfile(Converter& c, const char* name) {
  // A folder holds no lines: it is reported like a file that is not there.
  c.fin = openinput(name, "r");
  if (c.fin == nullptr) {
    printerror(c, "ERROR: No Input Text File\n");
    return 0;
  }
  int result = convertlines(c, name);
  std::fclose(c.fin);
  c.fin = nullptr;
  return result;
}

int convertlines(Converter& c, const char* name) {
  std::string line;
  std::string keyword;
  int pos = 0;
  for (;;) {
    int n = nextline(c, line, pos);
    if (c.debuglevel == 1) c.out.printf("IP: %s\n", line.c_str());
    if (n == 0) break;
    const char* text = line.c_str();
    whitespace(text, pos);
    readfield(text, keyword, pos);
    const KeywordRow* row = nullptr;
    for (const KeywordRow& candidate : keywordtable) {
      if (prefixmatch(keyword.c_str(), candidate.keyword, candidate.length)) {
        row = &candidate;
        break;
      }
    }
    if (row == nullptr) {
      printerror(c, "Error: Unknown Line %s\n", text);
    } else {
      row->handler(c, text, pos, row->arg);
    }
  }
  // The lines after a failed read are missing from the output.
  if (std::ferror(c.fin)) {
    printerror(c, "Error: could not read input file %s\n", name);
    return 0;
  }
  return 1;
}

int tamsvik_main(Converter& c, int argc, const char* const* argv) {
  c.out.printf("1553B Bus Controller CMD to HEX file v2.00 21 August 03 \n");
  OutputFile output;
  try {
    if (parseoptions(c, argc, argv) == 0) {
      if (argc > 1) c.optionfailed = true;
      c.out.printf("tamsvik -txt | -in file -out file | -help | -debug\n");
    }

    // The output is written while the input is read, so an output that is
    // the input would lose lines of it before they were read (a device or a
    // pipe named twice loses nothing).
    if (overwrites(c.filename_out, c.filename_in)) {
      printerror(c, "Error: output file %s is the input file %s\n", c.filename_out.c_str(),
                 c.filename_in.c_str());
      return 1;
    }
    // The input is the one file the output's temporary file must not be.
    if (!output.open(c.filename_out, {c.filename_in}, c.out)) {
      printerror(c, "Error: cannot open output file %s\n", c.filename_out.c_str());
    } else {
      c.fout = output.file();
      c.out.printf(" Input %s   output %s\n", c.filename_in.c_str(), c.filename_out.c_str());
      convertfile(c, c.filename_in.c_str());
      writeendrecord(c);
      c.fout = nullptr;
      // Closing also finds a fault of the stream that no record write saw.
      const bool written = output.close(!c.writefailed);
      // Text held in memory that memory could not hold is memory running
      // out, not a file that could not be written; the file is untouched.
      if (output.outofmemory()) throw std::bad_alloc();
      if (!written) {
        c.writefailed = true;
        printerror(c, "Error: could not write output file %s\n", c.filename_out.c_str());
      }
    }
  } catch (const std::bad_alloc&) {
    // A line too long for memory, most often. The records written so far
    // are no whole HEX file, so the output is put back as after a failed
    // write, before the message: its old text is in memory already, and
    // putting it back takes none.
    c.fout = nullptr;
    if (c.fin != nullptr) {
      std::fclose(c.fin);
      c.fin = nullptr;
    }
    output.close(false);
    printerror(c, "Error: out of memory\n");
  }

  // Every fault in writing the output has printed its message by now, and
  // it matters more to a calling script than a usage slip.
  if (c.errorprinted) return 1;
  if (c.optionfailed) return 2;
  return 0;
}
