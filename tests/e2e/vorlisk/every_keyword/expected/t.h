/* Expected addresses of three routines, MAIN's label TOP, and the file-name table. */
#define __call_MAIN 0x0000000d
#define __label_MAIN_TOP 0x0000006a
#define __call_SUB 0x0000012a
#define __call_LEAF 0x0000012d
#define __label_NULL_FILENAMES 0x0000012f
