// Command codes: the low byte of every command word, and the directive codes
// that never reach a record. The vector file format depends on every value.
#pragma once

#include <cstdint>

constexpr int C_NOP = 0;
constexpr int C_WRITE = 4;
constexpr int C_READ = 8;
constexpr int C_RDCHK = 12;
constexpr int C_RDMSK = 16;
constexpr int C_POLL = 20;
constexpr int C_POLLM = 24;
constexpr int C_POLLB = 28;
constexpr int C_WRTM = 32;
constexpr int C_FILL = 36;
constexpr int C_WRTT = 40;
constexpr int C_RDM = 44;
constexpr int C_RDMC = 48;
constexpr int C_READF = 52;
constexpr int C_READT = 56;
constexpr int C_IOTST = 60;
constexpr int C_IOWAIT = 64;
constexpr int C_READS = 68;
constexpr int C_AHBC = 72;
constexpr int C_WRTA = 76;
constexpr int C_READA = 80;
constexpr int C_IOWR = 100;
constexpr int C_IORD = 101;
constexpr int C_IOCHK = 102;
constexpr int C_IOMSK = 103;
constexpr int C_IOSET = 104;
constexpr int C_IOCLR = 105;
constexpr int C_INTREQ = 106;
constexpr int C_FIQ = 107;
constexpr int C_IRQ = 108;
constexpr int C_HRESP = 109;
constexpr int C_EXTW = 110;
constexpr int C_EXTR = 111;
constexpr int C_EXTRC = 112;
constexpr int C_EXTMSK = 113;
constexpr int C_EXTWT = 114;
// EXTWRITE with three or more fields; the free value after C_EXTWT in the
// external-bus family.
constexpr int C_EXTWM = 115;
constexpr int C_PROC = 127;
constexpr int C_LABEL = 128;
constexpr int C_JMP = 129;
constexpr int C_JMPZ = 130;
constexpr int C_JMPNZ = 131;
constexpr int C_CALL = 132;
constexpr int C_CALLP = 133;
constexpr int C_RET = 134;
constexpr int C_LOOP = 135;
constexpr int C_LOOPE = 136;
constexpr int C_WAIT = 137;
constexpr int C_STOP = 138;
constexpr int C_QUIT = 139;
constexpr int C_TOUT = 140;
constexpr int C_TABLE = 141;
constexpr int C_FLUSH = 142;
constexpr int C_PRINT = 150;
constexpr int C_HEAD = 151;
constexpr int C_FILEN = 152;
constexpr int C_MEMT = 153;
constexpr int C_MEMT2 = 154;
constexpr int C_MODE = 160;
constexpr int C_SETUP = 161;
constexpr int C_DEBUG = 162;
constexpr int C_PROT = 163;
constexpr int C_LOCK = 164;
constexpr int C_ERROR = 165;
constexpr int C_BURST = 166;
constexpr int C_CHKT = 167;
constexpr int C_SFAIL = 168;
constexpr int C_STTIM = 169;
constexpr int C_CKTIM = 170;
constexpr int C_RAND = 171;
constexpr int C_CONPU = 172;
constexpr int C_MMAP = 200;
constexpr int C_SET = 201;
constexpr int C_CONS = 202;
constexpr int C_INT = 203;
// SET with an operand list; the free value between C_INT and C_CMP.
constexpr int C_CALC = 204;
constexpr int C_CMP = 205;
constexpr int C_RESET = 206;
constexpr int C_CLKS = 207;
constexpr int C_IF = 208;
constexpr int C_IFNOT = 209;
constexpr int C_WHILE = 210;
constexpr int C_ELSE = 211;
constexpr int C_ENDIF = 212;
constexpr int C_ENDWHILE = 213;
constexpr int C_CASE = 214;
constexpr int C_WHEN = 215;
constexpr int C_ENDCASE = 216;
constexpr int C_DEFAULT = 217;
constexpr int C_CMPR = 218;
constexpr int C_RETV = 219;
constexpr int C_WAITNS = 220;
constexpr int C_WAITUS = 221;
constexpr int C_DRVX = 222;
constexpr int C_VERS = 250;
constexpr int C_LOGF = 251;
constexpr int C_LOGS = 252;
constexpr int C_LOGE = 253;
constexpr int C_ECHO = 254;
constexpr int C_HDEF = 500;
constexpr int C_HIFDEF = 501;
constexpr int C_HIFNDEF = 502;
constexpr int C_HENDIF = 503;
constexpr int C_SETPOINT = 504;

// Operator codes; IF, WHILE and SET put them into vector words, so the
// bus functional model reads them too.
constexpr int OP_NONE = 1001;
constexpr int OP_ADD = 1002;
constexpr int OP_SUB = 1003;
constexpr int OP_MULT = 1004;
constexpr int OP_DIV = 1005;
constexpr int OP_MOD = 1006;
constexpr int OP_POW = 1007;
constexpr int OP_AND = 1008;
constexpr int OP_OR = 1009;
constexpr int OP_XOR = 1010;
constexpr int OP_CMP = 1011;
constexpr int OP_SHL = 1012;
constexpr int OP_SHR = 1013;
constexpr int OP_EQ = 1014;
constexpr int OP_NEQ = 1015;
constexpr int OP_GR = 1016;
constexpr int OP_LS = 1017;
constexpr int OP_GRE = 1018;
constexpr int OP_LSE = 1019;
constexpr int OP_SETB = 1020;
constexpr int OP_CLRB = 1021;
constexpr int OP_INVB = 1022;
constexpr int OP_TSTB = 1023;

// Layout of a command word: the line field in the upper half, the mask of
// variable words in the byte below it, the command code in the low byte.
constexpr int LINESHIFT = 16;
constexpr int PARASHIFT = 8;

// Bases of a variable reference.
constexpr int E_DATA = 0x0000;
constexpr int E_ADDR = 0x2000;
constexpr int E_STACK = 0x4000;
constexpr int E_CONST = 0x6000;
constexpr int E_ARRAY = 0x8000;
// The largest address, frame address or constant index that the 13 bits of
// a reference hold; an indexed reference carries its index in the upper
// half.
constexpr int32_t MAXREF = 8191;
constexpr int INDEXSHIFT = 16;

// Groups and codes of the built-in $-variables.
constexpr int D_NORMAL = 0;
constexpr int D_ARGVALUE = 1;
constexpr int D_RAND = 2;
constexpr int D_RANDSET = 3;
constexpr int D_RANDRESET = 4;
constexpr int D_RESERVED = 0;
constexpr int D_RETVALUE = 1;
constexpr int D_TIME = 2;
constexpr int D_DEBUG = 3;
constexpr int D_LINENO = 4;
constexpr int D_ERRORS = 5;
constexpr int D_TIMER = 6;
constexpr int D_LTIMER = 7;
constexpr int D_LICYCLES = 8;
