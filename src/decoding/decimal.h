#pragma once
// Arithmetic on non-negative integers written as strings of decimal digits.
// Leading zeros of the inputs survive in the results, as callers expect; the
// integer formatter itself uses a faster route (binary_to_decimal.h) and these
// remain for callers that hold digit strings.

#include <string>

namespace asn {

std::string DecimalAdd(const std::string& a, const std::string& b);
std::string DecimalMultiply(const std::string& a, const std::string& b);

}  // namespace asn
