// Hexadecimal digit pairs from a table: both programs write two digits for
// every byte of every word they put out, the vector file in lower case and
// the Intel HEX file in upper case.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

// The two digits of every byte value, in the case of the digits given.
struct HexPairs {
  constexpr explicit HexPairs(const char* hex) {
    for (std::size_t b = 0; b < 256; ++b) {
      digits[2 * b] = hex[b >> 4];
      digits[2 * b + 1] = hex[b & 0xF];
    }
  }

  // Puts the two digits of the low byte of `byte` at `at` and returns the
  // place after them.
  char* put(char* at, uint32_t byte) const {
    std::memcpy(at, &digits[2u * (byte & 0xFFu)], 2);
    return at + 2;
  }

  std::array<char, 512> digits{};
};

inline constexpr HexPairs lowerhexpairs("0123456789abcdef");
inline constexpr HexPairs upperhexpairs("0123456789ABCDEF");
