/*
 * Turns fixture files and hex text into bytes and back for the tests: fixture reads a whole file
 * from the ZENTROVA_FIXTURES directory in binary mode, throwing std::runtime_error if it cannot be
 * opened, while fromHex and toHex convert between hex text and bytes.
 */
#pragma once
// Reads a file of tests/fixtures (made by tests/make-fixtures.sh).

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "decoding/der_reader.h"

namespace crypto_test {

inline asn::Bytes fixture(const std::string& name) {
  std::ifstream file(std::string(ZENTROVA_FIXTURES) + "/" + name, std::ios::binary);
  if (!file) throw std::runtime_error("missing fixture " + name);
  return asn::Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

inline asn::Bytes fromHex(const std::string& hex) {
  asn::Bytes out;
  // Takes two characters at a time, so an odd final character is ignored, and spaces are not
  // skipped; callers such as the entry tests strip them first.
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

inline std::string toHex(asn::ByteView bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  // Writes the high nibble, then the low one, always in lowercase, so the expected strings in the
  // tests must be lowercase too.
  for (uint8_t b : bytes) out += digits[b >> 4], out += digits[b & 15];
  return out;
}

}  // namespace crypto_test
