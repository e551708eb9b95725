#include "documents/ctl.h"

#include <map>

#include "decoding/attribute_value.h"
#include "decoding/hex_format.h"
#include "decoding/integer_format.h"
#include "decoding/oid_format.h"
#include "documents/key_fields.h"
#include "documents/message_documents.h"
#include "documents/text.h"

namespace zentrova {

namespace {

std::wstring wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

}  // namespace

TCTL::TCTL(const crypto::Ctl& ctl, TDocuments& documents)
    : Data(std::make_shared<const std::vector<uint8_t>>(ctl.message.der)), Thumbprints(Data) {
  ContentType = 2;

  if (ctl.version && *ctl.version == 0) Version = L"V1";
  for (const std::string& usage : ctl.subjectUsages) {
    if (!SubjectUsage.empty()) SubjectUsage += L"; ";
    SubjectUsage += toWide(asn::FormatOID(usage));
  }
  if (ctl.listIdentifier) ListIdentifier = toWide(asn::FormatHex(*ctl.listIdentifier));
  if (ctl.sequenceNumber) {
    // The platform hands the number over little-endian.
    const crypto::Bytes littleEndian(ctl.sequenceNumber->rbegin(), ctl.sequenceNumber->rend());
    SequenceNumber = toWide(asn::FormatLittleEndianInteger(littleEndian));
  }
  SubjAlgOID = wide(ctl.subjectAlgorithm.oid);
  SubjAlgStr = toWide(asn::FormatOID(ctl.subjectAlgorithm.oid));
  SubjAlgParam = toWide(asn::FormatHex(ctl.subjectAlgorithm.parameters));
  ThisUpdate = LocalDate(ctl.thisUpdate);
  if (ctl.nextUpdate) NextUpdate = LocalDate(*ctl.nextUpdate);

  Exts.reserve(ctl.extensions.size());
  for (const crypto::Extension& extension : ctl.extensions)
    Exts.push_back(ExtensionProp(extension.oid, extension.critical, extension.value));

  // A catalog names the same few attribute types thousands of times.
  std::map<std::string, std::wstring> names;
  auto nameOf = [&names](const std::string& oid) -> const std::wstring& {
    auto found = names.find(oid);
    if (found == names.end()) found = names.emplace(oid, toWide(asn::FormatOID(oid))).first;
    return found->second;
  };
  Entries.reserve(ctl.entries.size());
  for (const crypto::CtlEntry& source : ctl.entries) {
    TEntry entry;
    entry.SubjectIdentifier = toWide(asn::FormatHex(source.subjectIdentifier));
    for (const crypto::Attribute& attribute : source.attributes) {
      TAttrs attr;
      attr.AttrOID = wide(attribute.oid);
      attr.AttrStr = nameOf(attribute.oid);
      if (!attribute.values.empty()) {
        bool isHex = false;
        attr.AttrVal = toWide(asn::FormatAttributeValue(attribute.oid, attribute.values.front(), isHex));
        attr.IsHEX = isHex;
      }
      entry.Attrs.push_back(std::move(attr));
    }
    Entries.push_back(std::move(entry));
  }

  LoadCertFromMsg(documents, ctl.message);
  // The signers were read with the list: the signature is built from that
  // parse. A message without signers, or one whose signer infos could not be
  // read (ctl.signersReadable), has none; nothing here fails the list.
  try {
    Sign = std::make_unique<TSign>(ctl.message, documents);
    Sign->ContentType = ContentType;
    MatchCert(documents, *Sign);
  } catch (...) {
    Sign.reset();
  }
}

}  // namespace zentrova
