#pragma once
// The entries of a revocation list: checked once, kept as where they stand.

#include <vector>

#include "crypto/crl.h"

namespace crypto {

// Every entry of the revokedCertificates SEQUENCE list, checked as the
// general reader checks it (FormatError or DerError where the bytes broke);
// positions are relative to der.data(), which must hold list.
std::vector<CrlEntry> readCrlEntries(ByteView der, const asn::Element& list);

}  // namespace crypto
