/*
 * Writes the values of the name-bearing extensions (alternative names, information access, CRL
 * distribution points, issuing distribution point, authority key identifier) as indented lines in
 * a NameLines, where level 0 is the outermost. Each public formatter opens the value with
 * readSingleSequence and reads the fields in their encoded order. It then calls expectEnd, so
 * trailing or out-of-order fields raise DerError. General names are handed to NameLines. A name
 * relative to a CRL issuer is wrapped as a one-RDN Name so that NameRdnLines can read it.
 */
#include "decoding/name_extensions.h"

#include <string>

#include "decoding/formatter_layout.h"
#include "decoding/known_oids.h"
#include "decoding/names.h"
#include "decoding/text_convert.h"

namespace asn {

namespace {

// The platform writes identifiers and serial numbers inside these texts as
// lower-case byte pairs with a blank between them.
Text lowerHex(ByteView bytes) {
  static constexpr char16_t kDigits[] = u"0123456789abcdef";
  Text out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    // There is no blank before the first pair: the bytes {0xAB, 0x01} give "ab 01", and no bytes
    // give empty text.
    if (i != 0) out += u' ';
    out += kDigits[bytes[i] >> 4];
    out += kDigits[bytes[i] & 0x0F];
  }
  return out;
}

// Each AccessDescription is a SEQUENCE of an access-method OID and one GeneralName. The
// descriptions are numbered from 1 under the given heading, and expectEnd rejects a description
// with more than those two fields.
void formatInfoAccess(ByteView value, std::u16string_view heading, NameLines& out) {
  DerReader descriptions = readSingleSequence(value);
  for (int number = 1; !descriptions.empty(); ++number) {
    DerReader description = descriptions.readSequence();
    const std::string method = description.readOid();
    const Element location = description.read();
    description.expectEnd();
    out.add(0, IndexedHeading(number, heading));
    out.add(1, u"Access Method=" + NamedOid(method, u"Unknown Access Method"));
    out.add(1, u"Alternative Name:");
    out.addGeneralName(location, 2);
  }
}

// A RelativeDistinguishedName's content as "key=value" lines.
std::vector<Text> rdnLines(ByteView setContent) {
  // Wrapped into a one-RDN Name, it reads as any other name.
  Bytes set;
  // The content is framed first as a SET, and then that whole SET as a SEQUENCE, which gives the
  // DER that NameRdnLines expects. A malformed RDN then throws DerError from there.
  AppendHeader(set, kTagSet, setContent.size());
  set.insert(set.end(), setContent.begin(), setContent.end());
  Bytes name;
  AppendHeader(name, kTagSequence, set.size());
  name.insert(name.end(), set.begin(), set.end());
  return NameRdnLines(name);
}

// DistributionPointName: a full name or a name relative to the CRL's issuer.
void addDistributionPointName(const Element& explicitName, int level, NameLines& out) {
  // explicitName is the explicit [0] wrapper. Its content must be exactly one CHOICE element: [0]
  // for GeneralNames or [1] for an RDN. Any other tag throws, reporting [0] as the tag expected.
  DerReader choice = explicitName.reader();
  const Element name = choice.read();
  choice.expectEnd();
  out.add(level, u"Distribution Point Name:");
  if (name.tag == contextTag(0)) {
    out.add(level + 1, u"Full Name:");
    out.addGeneralNames(name.reader(), level + 2);
  } else if (name.tag == contextTag(1)) {
    out.add(level + 1, u"Name Relative to CRL Issuer:");
    for (const Text& rdn : rdnLines(name.content)) out.add(level + 2, rdn);
  } else {
    throw DerError::unexpectedTag(contextTag(0), name.tag);
  }
}

// ReasonFlags as the platform writes key usages: the names of the bits set,
// then the bytes in hex.
Text reasonFlags(const Element& bits) {
  static constexpr const char16_t* kReasons[] = {
      u"Unused",          u"Key Compromise",         u"CA Compromise",
      u"Affiliation Changed", u"Superseded",         u"Cessation of Operation",
      u"Certificate Hold", u"Privilege Withdrawn",   u"AA Compromise",
  };
  // The first content byte counts the unused bits of the last byte and must be 0 to 7. The
  // remaining bytes hold the flags, and bit 0 is the high bit of the first of them.
  if (bits.content.empty() || bits.content[0] > 7) throw DerError("bad ReasonFlags", DerErrorKind::BadValue);
  const ByteView flags = bits.content.subspan(1);
  Text names;
  // Only as many bits as there are names are tested (nine), so later set bits show only in the
  // hex. Example: content {0x05, 0x60} sets bits 1 and 2 and gives "Key Compromise, CA Compromise
  // (60)".
  for (size_t bit = 0; bit < flags.size() * 8 && bit < std::size(kReasons); ++bit) {
    if ((flags[bit / 8] & (0x80 >> (bit % 8))) == 0) continue;
    if (!names.empty()) names += u", ";
    names += kReasons[bit];
  }
  // The hex pairs are joined without blanks, so flags {0x00} give "None (00)".
  Text hex;
  for (uint8_t byte : flags) {
    static constexpr char16_t kDigits[] = u"0123456789abcdef";
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 0x0F];
  }
  return (names.empty() ? Text(u"None") : names) + u" (" + hex + u")";
}

Text yesNo(const Element& boolean) {
  // A BOOLEAN has exactly one content byte, and any nonzero byte reads as Yes, not only 0xFF.
  if (boolean.content.size() != 1) throw DerError("bad BOOLEAN", DerErrorKind::BadValue);
  return boolean.content[0] != 0 ? u"Yes" : u"No";
}

}  // namespace

// The value is a bare GeneralNames SEQUENCE, listed from level 0.
void FormatAltNames(ByteView value, NameLines& out) { out.addGeneralNames(readSingleSequence(value), 0); }

void FormatAuthorityInfoAccess(ByteView value, NameLines& out) {
  formatInfoAccess(value, u"Authority Info Access", out);
}

void FormatSubjectInfoAccess(ByteView value, NameLines& out) { formatInfoAccess(value, u"Subject Info Access", out); }

void FormatCrlDistributionPoints(ByteView value, NameLines& out) {
  DerReader points = readSingleSequence(value);
  // Every DistributionPoint gets a numbered heading, even when all three optional fields are
  // absent. Fields are tried in the order [0], [1], [2], so a field out of that order is left
  // unread and expectEnd throws.
  for (int number = 1; !points.empty(); ++number) {
    DerReader point = points.readSequence();
    out.add(0, IndexedHeading(number, u"CRL Distribution Point"));
    if (const auto name = point.readOptional(contextTag(0))) addDistributionPointName(*name, 1, out);
    if (const auto reasons = point.readOptional(contextTag(1, false))) out.add(1, u"CRL Reason=" + reasonFlags(*reasons));
    if (const auto issuer = point.readOptional(contextTag(2))) {
      out.add(1, u"CRL Issuer:");
      out.addGeneralNames(issuer->reader(), 2);
    }
    point.expectEnd();
  }
}

void FormatIssuingDistributionPoint(ByteView value, NameLines& out) {
  DerReader fields = readSingleSequence(value);
  // The flags read below default to FALSE, so an absent flag prints "No". All fields are read and
  // expectEnd is checked before any flag line is written, but the name lines are added before that
  // check.
  if (const auto name = fields.readOptional(contextTag(0))) addDistributionPointName(*name, 0, out);
  const auto userCerts = fields.readOptional(contextTag(1, false));
  const auto caCerts = fields.readOptional(contextTag(2, false));
  const auto someReasons = fields.readOptional(contextTag(3, false));
  const auto indirect = fields.readOptional(contextTag(4, false));
  const auto attributeCerts = fields.readOptional(contextTag(5, false));
  fields.expectEnd();
  out.add(0, u"Only Contains User Certs=" + (userCerts ? yesNo(*userCerts) : Text(u"No")));
  out.add(0, u"Only Contains CA Certs=" + (caCerts ? yesNo(*caCerts) : Text(u"No")));
  // Only Some Reasons and the attribute-certificate flag appear only when they are encoded; the
  // other three flags are always listed.
  if (someReasons) out.add(0, u"Only Some Reasons=" + reasonFlags(*someReasons));
  out.add(0, u"Indirect CRL=" + (indirect ? yesNo(*indirect) : Text(u"No")));
  if (attributeCerts) out.add(0, u"Only Contains Attribute Certs=" + yesNo(*attributeCerts));
}

void FormatAuthorityKeyId(ByteView value, NameLines& out) {
  DerReader fields = readSingleSequence(value);
  // keyIdentifier is an implicitly tagged OCTET STRING, and its content bytes are shown as
  // lowerHex pairs.
  if (const auto keyId = fields.readOptional(contextTag(0, false))) out.add(0, u"KeyID=" + lowerHex(keyId->content));
  if (const auto issuer = fields.readOptional(contextTag(1))) {
    out.add(0, u"Certificate Issuer:");
    out.addGeneralNames(issuer->reader(), 1);
  }
  // Some platforms write the serial number least significant byte first.
  if (const auto serial = fields.readOptional(contextTag(2, false)))
    out.addField(0, u"Certificate SerialNumber", lowerHex(serial->content), true);
  fields.expectEnd();
}

}  // namespace asn
