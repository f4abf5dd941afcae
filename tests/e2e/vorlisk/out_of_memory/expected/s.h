/* Expected header holds only MAIN, at address zero, with no file-name label. */
#define __call_MAIN 0x00000000
