#pragma once
// The kind of DerError a call throws, for error tables that name why a case
// fails: a row that fails for another reason than its own fails the test.

#include <optional>

#include "decoding/der_reader.h"

namespace asn::testing {

// nullopt when the call throws no DerError.
template <typename Call>
std::optional<DerErrorKind> derErrorKindOf(Call call) {
  try {
    call();
  } catch (const DerError& error) {
    return error.kind();
  }
  return std::nullopt;
}

}  // namespace asn::testing
