// The command line and the run of one compilation, stage by stage.
#include "driver.h"

#include <cstring>
#include <new>

#include "filenames.h"
#include "handlers.h"
#include "listings.h"
#include "output.h"
#include "passes.h"
#include "reader.h"
#include "symbols.h"
#include "values.h"

namespace {

struct SwitchRow {
  const char* prefix;  // compared over its whole length
  bool value;          // takes the next argument as its value
  void (*apply)(Compiler& c, const std::string& value);
};

void setinput(Compiler& c, const std::string& value) {
  c.filename_in = value;
  // An input name ending in ".bfm" names the output after it.
  size_t n = value.size();
  if (n >= 4 && value.compare(n - 4, 4, ".bfm") == 0) {
    c.filename_out = value.substr(0, n - 3) + "vec";
  }
}

// The first row whose prefix begins the argument acts; "-h" takes every
// argument that begins with it, "-help" included.
const SwitchRow switches[] = {
    {"-h", false, [](Compiler& c, const std::string&) { printhelp(c); }},
    {"-in", true, setinput},
    {"-pat", true, [](Compiler& c, const std::string& v) { c.includepath = v; }},
    {"-chea", true,
     [](Compiler& c, const std::string& v) {
       c.print_cheader = 1;
       c.filename_chead = v;
     }},
    {"-out", true, [](Compiler& c, const std::string& v) { c.filename_out = v; }},
    {"-debug", true, [](Compiler& c, const std::string& v) { c.debug = getvalue(c, v); }},
    {"-co", false, [](Compiler& c, const std::string&) { c.debug = 1; }},
    {"-sy", false, [](Compiler& c, const std::string&) { c.print_symbols = 1; }},
    {"-la", false, [](Compiler& c, const std::string&) { c.print_symbols = 2; }},
    {"-ev", false, [](Compiler& c, const std::string&) { c.evaldebug = 1; }},
};

const char* const helptext[] = {
    "Command line switches\n",
    "vorlisk -in file -out file [-path path] [-help] [-debug N] [-con] [-eval] [-sym]\n",
    "  -in file   : Specifies the input BFM text file\n",
    "  -out file  : Specifies the output vectors  file\n",
    "  -path path : Specifies the serach path for include files\n",
    "  -help      : Display this information\n",
    "  -debug N   : Sets the debug message level 0 to 5\n",
    "  -con       : Print the  encodings for each instruction\n",
    "  -eval      : Print out the result of all mathematical computations\n",
    "  -label     : Print out the label and call addresses\n",
    "  -symbol    : Print out the complete Symbol table\n",
    "  -chead file: Create a C header file with label and call addresses\n",
    "  \n",
};

// Gives back what a compilation holds in memory: the command table, the
// record store, the symbol tables and the texts of the statement. None of
// this takes memory, and all of it is of no use once the run has run out.
void droptables(Compiler& c) {
  droprecords(c);
  droptable(c.globalconstants);
  droptable(c.localconstants);
  droptable(c.localvariables);
  droptable(c.globalvariables);
  std::string().swap(c.source.cmdtext);
  std::string().swap(c.ipline);
  std::vector<std::string>().swap(c.params);
  std::vector<int32_t>().swap(c.isvariable);
}

}  // namespace

int switchs(Compiler& c, int argc, const char* const* argv) {
  int result = 1;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    const SwitchRow* found = nullptr;
    for (const SwitchRow& row : switches) {
      if (std::strncmp(arg, row.prefix, std::strlen(row.prefix)) != 0) continue;
      if (row.value && i + 1 >= argc) continue;
      found = &row;
      break;
    }
    if (found == nullptr) {
      c.out.printf("Error: Illegal command line switch %s\n", arg);
      result = 0;
      continue;
    }
    std::string value;
    if (found->value) value = argv[++i];
    found->apply(c, value);
  }
  return result;
}

void printhelp(Compiler& c) {
  for (const char* line : helptext) c.out.printf("%s", line);
}

void initialise(Compiler& c) {
  c.commands.clear();
  c.NCMDS = 0;
  c.source = RecordSource{};
  c.point_multipliers.fill(256);
}

int vorlisk_main(Compiler& c, int argc, const char* const* argv) {
  c.out.printf("\nAMBA BFM Compiler (BETA Version 2.1.101 10Oct08) \n");
  if (switchs(c, argc, argv) == 0) {
    printhelp(c);
    return 2;
  }
  try {
    initialise(c);
    c.out.printf("  Reading\n");
    processfile(c, c.filename_in);
    insertfilenames(c);
    enumerate(c);
    assign(c);
    checking(c);
    c.out.printf("   %d Global  localconstants Defined\n", c.globalconstants.count);
    if (c.globalvariables.count > 0) {
      c.out.printf("   %d Global  localvariables Defined\n", c.globalvariables.count);
    }
    if (c.debug > 0 || c.print_symbols > 0) writeglobalconstants(c, c.print_symbols);
    if (c.debug > 0) writedebug(c);
    // An output over an input would destroy it, so after such a clash no
    // file is written at all.
    if (checkoutputs(c) == 1) {
      writevectors(c, c.filename_out);
      if (c.print_cheader == 1) writecheader(c, c.filename_chead);
    }
  } catch (const std::bad_alloc&) {
    // The output being written when memory ran out has been put back as
    // the stack unwound, and no later one is written. The fault is no
    // statement's (where it strikes depends on the allocator), so no line
    // is reported with it. The tables go first, so that what is printed
    // from here on finds memory to spare.
    droptables(c);
    c.out.printf("ERROR: Out of memory\n");
    ++c.ERRCNT;
  }
  if (c.ERRCNT == 0 && c.WARNCNT == 0) {
    c.out.printf("\nBFM Compiler Completed Okay\n");
  } else {
    c.out.printf("\nBFM Compiler Completed with %d Warnings and %d Errors\n", c.WARNCNT, c.ERRCNT);
  }
  return c.ERRCNT > 0 ? 1 : 0;
}
