// Intel HEX output: data records of 16-bit words at byte addresses, with an
// extended linear address record whenever the 64 KB page changes.
#pragma once

#include <cstdint>
#include <vector>

#include "converter.h"

// The sum of the high and the low byte of a 16-bit value.
int bytesum(uint32_t value);

// Writes one data record of `count` words at byte `address`, preceded by an
// extended linear address record when the page changes. A record holds at
// most 127 words; more go to consecutive records.
void writerecord(Converter& c, uint32_t address, int count, const int32_t* words);

// Writes the words as consecutive records of at most RECORDWORDS words.
void writeblock(Converter& c, uint32_t address, int count, const int32_t* words);

// Writes a value list at `address`: one record, or for more than MAXVALUES
// values consecutive records of MAXVALUES words, so that no value is lost.
void writevaluelist(Converter& c, uint32_t address, const std::vector<int32_t>& values);

// Prints a record to the console only.
void printrecord(Converter& c, uint32_t address, int count, const int32_t* words);

// Writes the end-of-file record.
void writeendrecord(Converter& c);
