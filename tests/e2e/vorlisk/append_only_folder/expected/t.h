/* Expected header addresses for MAIN and the file-name table. */
#define __call_MAIN 0x00000005
#define __label_NULL_FILENAMES 0x00000007
