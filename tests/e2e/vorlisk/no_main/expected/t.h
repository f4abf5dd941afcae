/* Expected header addresses for entry routine START and the file-name table. */
#define __call_START 0x00000005
#define __label_NULL_FILENAMES 0x00000007
