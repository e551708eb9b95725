#pragma once
// Alternative names (GeneralName) in the layout of the platform's multi-line
// formatter: one entry a line ("DNS Name=...", "URL=..."), a directory name as
// "Directory Address:" with its RDNs below, nested parts indented five blanks a
// level. The extensions that hold names (alternative names, information access,
// distribution points, key identifiers) are written with these lines.

#include <string_view>
#include <vector>

#include "decoding/der_reader.h"
#include "decoding/platform_services.h"

namespace asn {

// The lines of a multi-line value being written, and what any text that lists
// the same names must show: "=" and the value of each name that is plain text
// (DNS names, e-mail addresses, URLs, IPv4 addresses) and of the fields that
// some platforms get wrong.
class NameLines {
 public:
  void add(int level, std::u16string_view text);
  // "label=value"; with mustShow, a platform's text must show "=value".
  void addField(int level, std::u16string_view label, const Text& value, bool mustShow);
  // One GeneralName (any of its context tags) at a level.
  void addGeneralName(const Element& name, int level);
  // Every GeneralName of a reader over a GeneralNames SEQUENCE's content.
  void addGeneralNames(DerReader names, int level);

  const std::vector<Text>& lines() const { return lines_; }
  const std::vector<Text>& nameValues() const { return nameValues_; }
  // The lines joined with CR LF.
  Text text() const;

 private:
  std::vector<Text> lines_;
  std::vector<Text> nameValues_;
};

// "1.2.3.4", RFC 5952 text for IPv6 ("2001:db8::1"), an address and its mask
// for 8 or 32 bytes ("10.0.0.0/255.0.0.0"); empty for any other length.
Text FormatIpAddress(ByteView address);

}  // namespace asn
