/*
 * Does schoolbook arithmetic on decimal digit strings: DecimalAdd pads both operands to one width
 * and adds from the right, and DecimalMultiply sums, through DecimalAdd, one shifted partial
 * product for each digit of a.
 */
#include "decoding/decimal.h"

#include <algorithm>

namespace asn {

std::string DecimalAdd(const std::string& a, const std::string& b) {
  const size_t width = std::max(a.size(), b.size());
  // Padding keeps the inputs' leading zeros: "007" plus "5" gives "012".
  const std::string x = std::string(width - a.size(), '0') + a;
  const std::string y = std::string(width - b.size(), '0') + b;
  std::string sum(width, '0');
  int carry = 0;
  for (size_t i = width; i-- > 0;) {
    const int digit = (x[i] - '0') + (y[i] - '0') + carry;
    sum[i] = static_cast<char>('0' + digit % 10);
    carry = digit / 10;
  }
  if (carry != 0) sum.insert(sum.begin(), static_cast<char>('0' + carry));
  return sum;
}

std::string DecimalMultiply(const std::string& a, const std::string& b) {
  std::string result;
  for (size_t i = 0; i < a.size(); ++i) {
    const int da = a[a.size() - 1 - i] - '0';
    std::string partial;  // built backwards, then reversed
    int carry = 0;
    for (size_t j = b.size(); j-- > 0;) {
      const int product = da * (b[j] - '0') + carry;
      partial.push_back(static_cast<char>('0' + product % 10));
      carry = product / 10;
    }
    if (carry != 0) partial.push_back(static_cast<char>('0' + carry));
    std::reverse(partial.begin(), partial.end());
    // The i zeros place digit i's product; for "12" times "3", digit 2 gives "6", digit 1 gives
    // "3" then "30", and the sum is "36".
    partial.append(i, '0');
    result = DecimalAdd(partial, result);  // an empty result pads to zeros
  }
  // An empty a leaves result as an empty string, not "0".
  return result;
}

}  // namespace asn
