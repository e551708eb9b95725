#include "documents/crl.h"

#include "decoding/attribute_value.h"
#include "decoding/hex_format.h"
#include "decoding/names.h"
#include "decoding/oid_format.h"
#include "documents/key_fields.h"
#include "documents/text.h"

namespace zentrova {

namespace {

// Distinct extension texts kept at most: an export of a list whose every entry
// carries its own invalidity date must not keep a text per entry.
constexpr size_t kMaxKeptExtTexts = 4096;

std::string_view asKey(asn::ByteView bytes) {
  return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

}  // namespace

TCRL::TCRL(crypto::Crl crl)
    // The buffer moves with its bytes: the entries' positions stay right.
    : Data(std::make_shared<const std::vector<uint8_t>>(std::move(crl.der))), Thumbprints(Data), bytes_(*Data) {
  ContentType = 3;
  if (crl.version && *crl.version <= 1) Version = L"V" + std::to_wstring(*crl.version + 1);
  SignAlgOID = std::wstring(crl.signatureAlgorithm.oid.begin(), crl.signatureAlgorithm.oid.end());
  SignAlgStr = toWide(asn::FormatOID(crl.signatureAlgorithm.oid));
  SignAlgParam = toWide(asn::FormatHex(crl.signatureAlgorithm.parameters));

  const asn::NameForms issuer = asn::BuildNameForms(crl.issuer, false);
  Issuer = WideLines(issuer.list);
  IssuerShort = toWide(issuer.shortName);
  IssuerStr = toWide(issuer.full);

  ThisUpdate = LocalDate(crl.thisUpdate);
  if (crl.nextUpdate) NextUpdate = LocalDate(*crl.nextUpdate);

  Exts.reserve(crl.extensions.size());
  for (const crypto::Extension& extension : crl.extensions)
    Exts.push_back(ExtensionProp(extension.oid, extension.critical, extension.value));

  Entries = std::move(crl.entries);
}

std::wstring TCRL::SerialNumber(const TEntry& entry) const { return toWide(asn::FormatHex(SerialBytes(entry))); }

asn::CivilTime TCRL::RevocationTime(const TEntry& entry) const {
  return dates_.local(crypto::revocationDate(bytes_, entry)).value_or(asn::FromDateTime(0));
}

size_t TCRL::ExtCount(const TEntry& entry) const {
  asn::DerReader list(crypto::crlEntryParts(bytes_, entry).extensions);
  size_t count = 0;
  for (; !list.empty(); ++count) list.skip();
  return count;
}

const TExtProp& TCRL::Ext(const TEntry& entry, size_t index) const {
  asn::DerReader list(crypto::crlEntryParts(bytes_, entry).extensions);
  for (size_t i = 0; i < index; ++i) list.skip();
  // Checked when the list was parsed: reading it again cannot fail.
  const asn::ByteView whole = list.read().whole;
  auto found = extTexts_.find(asKey(whole));
  if (found != extTexts_.end()) return found->second;
  if (extTexts_.size() >= kMaxKeptExtTexts) extTexts_.clear();
  const crypto::ExtensionView view = crypto::readExtensionViews(whole).front();
  return extTexts_
      .emplace(asKey(whole), ExtensionProp(asn::oidFromContent(view.oid), view.critical, view.value))
      .first->second;
}

}  // namespace zentrova
