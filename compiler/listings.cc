// Console listings: the global constants (every label among them), the
// internal database of command records, and the local variables for DUMP.
#include "listings.h"

#include "symbols.h"

// Entries are read from index 1 to count, so entry 0 is never listed. Mode below 2 lists every
// constant; mode 2 or above lists only the names addresslabel accepts. Each value is printed as
// eight hex digits.
void writeglobalconstants(Compiler& c, int mode) {
  c.out.printf("\nGlobal Values\n");
  for (int i = 1; i <= c.globalconstants.count; ++i) {
    const symbolentry& e = c.globalconstants.entries[static_cast<size_t>(i)];
    if (mode < 2 || addresslabel(e.symname)) {
      c.out.printf("%s = 0x%08x\n", e.symname.c_str(), static_cast<unsigned>(e.symvalue));
    }
  }
}

// For each record in table order, prints its source line and text, its header fields, then its LEN
// vector words as vectword gives them; a record with LEN 0 prints a note that it needs none.
void writedebug(Compiler& c) {
  c.out.printf("Internal Database\n");
  for (const commandrecord& r : c.commands) {
    c.out.printf("%d:%s\n", r.SRCLINE, r.cmdtext.c_str());
    c.out.printf("  IA %03d LEN %02d CMD %03d PARA %02x \n  %02x:", r.IA, r.LEN, r.CMD,
                 static_cast<unsigned>(r.PARA), static_cast<unsigned>(r.IA));
    for (int w = 0; w < r.LEN; ++w) {
      c.out.printf(" %08x", static_cast<unsigned>(vectword(r, w)));
    }
    if (r.LEN == 0) c.out.printf(" No vectors required");
    c.out.printf("\n");
  }
}

// Runs from index 1 to count, like the constants listing, printing each value in decimal.
void dump(Compiler& c) {
  c.out.printf("  localvariables %d\n", c.localvariables.count);
  for (int i = 1; i <= c.localvariables.count; ++i) {
    const symbolentry& e = c.localvariables.entries[static_cast<size_t>(i)];
    c.out.printf(" %s=%d\n", e.symname.c_str(), e.symvalue);
  }
}
