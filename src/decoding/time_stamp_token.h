#pragma once
// The time, the authority's name and the signing certificate's hash of an
// RFC 3161 time-stamp token, found by a flat scan of its encoding.

#include "decoding/platform_services.h"

namespace asn {

enum class NameEncoding { Ansi, Utf8 };

struct TimeStampInfo {
  Text time;             // local time, with milliseconds when it has them
  Text name;             // the TSA's common name
  Text certificateHash;  // only when there is a time but no name
};

// Never fails: what is not found, or lies beyond a length that runs past the
// token, stays empty.
TimeStampInfo DecodeTimeStampToken(ByteView token, NameEncoding nameEncoding);

}  // namespace asn
