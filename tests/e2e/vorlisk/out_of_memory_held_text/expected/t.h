/* Expected addresses: label L shares SUB's address, so it opens SUB. */
#define __call_MAIN 0x00000005
#define __call_SUB 0x00000012
#define __label_SUB_L 0x00000012
#define __label_NULL_FILENAMES 0x00000016
