#pragma once
// The order in which an entries window lists a revocation or trust list's
// entries, and the search by serial number. An order is a permutation of entry
// indexes: the rows carry positions, the entries never move, and column "N"
// always shows an entry's place in its list.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "documents/crl.h"
#include "documents/ctl.h"

namespace zentrova {

using EntryOrder = std::vector<uint32_t>;

// The list's own order.
EntryOrder ListOrder(size_t count);

// Sorted by a column of the CRL entries window: 0 the index, 1 the serial
// number text (ordinal: a one-byte 0A after the two-byte 01 00), 2 the calendar
// day of the revocation date. Entries that compare equal keep their order.
EntryOrder SortCRLEntries(const TCRL& crl, int column, bool descending);
// Sorted by a column of the CTL entries window: 0 the index, 1 the subject
// identifier text; column 2 is never sorted (the list's order).
EntryOrder SortCTLEntries(const TCTL& ctl, int column, bool descending);

// The first position in order (empty: the list's own) whose serial number,
// without blanks and with its ASCII letters in lower case, equals the answer
// treated alike; nullopt when none does (a serial number that only begins like
// the answer does not count).
std::optional<size_t> FindSerialNumber(const TCRL& crl, const EntryOrder& order, const std::wstring& answer);

}  // namespace zentrova
