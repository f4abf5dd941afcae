// The resolution passes run after reading: enumerate gives every record its
// vector address and defines its label, assign builds each command word and
// fills in the fix-ups, checking compares every call's parameter count with
// that of the procedure it reaches.
#include "passes.h"

#include <algorithm>
#include <cstdint>

#include "diagnostics.h"
#include "filenames.h"
#include "handlers.h"
#include "symbols.h"

namespace {

// The five header words of the vector file take addresses 0 to 4.
constexpr int FIRSTADDRESS = 5;

}  // namespace

void enumerate(Compiler& c) {
  c.out.printf("  Enumerating\n");
  int address = FIRSTADDRESS;
  int labels = 0;
  for (commandrecord& r : c.commands) {
    if (!r.labelname.empty()) {
      setglobalconstant(c, r.labelname.view(), address);
      if (c.debug > 1) c.out.printf("Enumerated Label %s %d\n", r.labelname.c_str(), address);
      ++labels;
    }
    r.IA = address;
    address += r.LEN;
  }
  c.NVECTS = address;
  if (c.debug > 0) c.out.printf("   Enumerated %d labels\n", labels);
}

void assign(Compiler& c) {
  c.out.printf("  Assigning\n");
  int filled = 0;
  for (commandrecord& r : c.commands) {
    c.lineno = r.SRCLINE;
    // Line field, mask and code share one word; bits of the line field above
    // the sixteenth fall off.
    uint32_t word = (linefield(c, r) << LINESHIFT) + (static_cast<uint32_t>(r.PARA) << PARASHIFT) +
                    static_cast<uint32_t>(r.CMD);
    set_paraI(r, 0, static_cast<int32_t>(word));
    if (r.FIXUP <= 0) continue;
    int found = findglobalconstant(c, r.fixupname.view());
    if (found > 0) {
      set_paraI(r, r.FIXUP, c.globalconstants.entries[static_cast<size_t>(found)].symvalue);
      ++filled;
    } else {
      c.out.printf("ERROR:failed to find symbol %s \n", r.fixupname.c_str());
      c.out.printf("%d %s\n", r.SRCLINE, r.cmdtext.c_str());
      c.ipline = r.cmdtext.view();
      disperror(c);
    }
  }
  if (c.debug > 0) c.out.printf("   Assigned %d values\n", filled);
}

void checking(Compiler& c) {
  c.out.printf("  Checking\n");
  for (const commandrecord& call : c.commands) {
    if (call.CMD != C_CALL && call.CMD != C_CALLP) continue;
    int target = vectword(call, 1);
    // Addresses never decrease in table order, so the first record at the
    // target address is found by a binary search.
    auto last = c.commands.end();
    auto at = std::lower_bound(c.commands.begin(), last, target,
                               [](const commandrecord& r, int ia) { return r.IA < ia; });
    const commandrecord* procedure = (at != last && at->IA == target) ? &*at : nullptr;
    c.lineno = call.SRCLINE;
    c.ipline = call.cmdtext.view();
    if (procedure == nullptr) continue;
    if (procedure->NPARAMS != call.NPARAMS) {
      c.out.printf("ERROR: Call parameters %d do not match procedures %d \n", call.NPARAMS,
                   procedure->NPARAMS);
      c.out.printf("Line %d : %s\n", call.SRCLINE, call.cmdtext.c_str());
      c.out.printf("Line %d : %s\n", procedure->SRCLINE, procedure->cmdtext.c_str());
      ++c.ERRCNT;
    }
  }
  c.out.printf("   Checking Complete\n");
}
