/* C test code as a user writes it: includes the header that vorlisk -chead
   wrote for interop.bfm, prints every address in the form of the compiler's
   label listing, and checks that each one points at the right words of the
   vector file named on the command line. */
#include <stdio.h>
#include <stdlib.h>

#include "interop.h"

#define MAXWORDS 4096

/* Command codes of the statements the addresses lead to. */
enum { CODE_NOP = 0, CODE_JUMP = 129, CODE_CALL = 132, CODE_WAIT = 137, CODE_FILENAME = 152 };

static unsigned long vec[MAXWORDS];
static unsigned long nvec;
static int failures;

static void expect(int ok, const char* what) {
  if (!ok) {
    printf("FAIL: %s\n", what);
    failures++;
  }
}

static unsigned long word(unsigned long address) {
  return address < nvec ? vec[address] : 0xdeadbeefUL;
}

/* The low byte of a command word is the command code, its upper half the
   source line. */
static unsigned long code(unsigned long address) { return word(address) & 0xffUL; }
static unsigned long line(unsigned long address) { return word(address) >> 16; }

static void show(const char* name, unsigned long value) {
  printf("%s = 0x%08lx\n", name, value);
}

int main(int argc, char** argv) {
  FILE* f;
  unsigned long filenames;
  unsigned long length;
  unsigned long i;

  if (argc != 2 || (f = fopen(argv[1], "r")) == NULL) {
    printf("usage: cheader_test VECTORFILE\n");
    return 2;
  }
  while (nvec < MAXWORDS && fscanf(f, "%lx", &vec[nvec]) == 1)
    nvec++;
  fclose(f);

  show("__call_MAIN", __call_MAIN);
  show("__call_SUB", __call_SUB);
  show("__label_SUB_AGAIN", __label_SUB_AGAIN);
  show("__label_NULL_FILENAMES", __label_NULL_FILENAMES);

  expect(nvec == word(4), "word count differs from header word 4");
  expect(word(1) == __call_MAIN, "header word 1 is not __call_MAIN");
  expect(word(2) == __label_NULL_FILENAMES, "header word 2 is not __label_NULL_FILENAMES");

  /* MAIN starts with CALL SUB (line 4), whose word 1 is SUB's address. */
  expect(code(__call_MAIN) == CODE_CALL, "__call_MAIN does not lead to a CALL");
  expect(line(__call_MAIN) == 4, "the CALL does not carry line 4");
  expect(word(__call_MAIN + 1) == __call_SUB, "the CALL does not go to __call_SUB");

  /* SUB starts with NOP, then AGAIN: WAIT 10 and JUMP AGAIN. */
  expect(code(__call_SUB) == CODE_NOP && line(__call_SUB) == 8, "__call_SUB does not lead to the NOP");
  expect(code(__label_SUB_AGAIN) == CODE_WAIT, "__label_SUB_AGAIN does not lead to the WAIT");
  expect(word(__label_SUB_AGAIN + 1) == 10, "the WAIT does not wait 10");
  expect(code(__label_SUB_AGAIN + 2) == CODE_JUMP, "no JUMP behind the WAIT");
  expect(word(__label_SUB_AGAIN + 3) == __label_SUB_AGAIN, "the JUMP does not go to __label_SUB_AGAIN");

  /* The file-name table: one record naming the script, four characters a
     word, first character in the top byte. */
  filenames = __label_NULL_FILENAMES;
  expect(word(filenames) == CODE_FILENAME, "__label_NULL_FILENAMES does not lead to a file-name record");
  length = word(filenames + 1) >> 16;
  printf("file name: ");
  for (i = 0; i < length && filenames + 2 + i / 4 < nvec; i++)
    putchar((int)((word(filenames + 2 + i / 4) >> (24 - 8 * (i % 4))) & 0xffUL));
  printf("\n");
  expect(filenames + 2 + (length + 3) / 4 == nvec, "the file-name record does not end the file");

  return failures == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
