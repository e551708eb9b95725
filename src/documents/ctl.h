#pragma once
// A certificate trust list (catalog files included) as the viewer shows it:
// every field formatted once, when the document is built, and the signature of
// the message that carries it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "crypto/ctl.h"
#include "decoding/time_format.h"
#include "documents/document_records.h"
#include "documents/list_thumbprints.h"
#include "documents/sign.h"

namespace zentrova {

class TDocuments;

class TCTL {
 public:
  // The certificates and CRLs of the list's message join documents' lists, and
  // the message's signers (already parsed with the list) make Sign, matched to
  // documents' certificates. A signature that cannot be read leaves Sign empty
  // and never fails the list.
  TCTL(const crypto::Ctl& ctl, TDocuments& documents);
  TCTL(const TCTL&) = delete;
  TCTL& operator=(const TCTL&) = delete;

  struct TEntry {
    std::wstring SubjectIdentifier;
    std::vector<TAttrs> Attrs;
  };

  uint32_t ContentType = 2;
  std::wstring Version;
  std::wstring SubjectUsage;
  std::wstring ListIdentifier;
  std::wstring SequenceNumber;
  asn::DateTime ThisUpdate = 0;
  asn::DateTime NextUpdate = 0;
  std::wstring SubjAlgOID;
  std::wstring SubjAlgStr;
  std::wstring SubjAlgParam;
  std::vector<TExtProp> Exts;
  std::vector<TEntry> Entries;
  SharedBytes Data;  // the signed message that carries the list
  ListThumbprints Thumbprints;
  // The carrying message's signature; none when it has no signers or they
  // cannot be read.
  std::unique_ptr<TSign> Sign;
};

}  // namespace zentrova
