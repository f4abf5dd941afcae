/* Expected header addresses for MAIN, routine P and the file-name table. */
#define __call_MAIN 0x00000005
#define __call_P 0x0000000c
#define __label_NULL_FILENAMES 0x0000000f
