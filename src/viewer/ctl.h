#pragma once
// A certificate trust list (catalog files included) as the viewer shows it:
// every field formatted once, when the document is built.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "crypto/ctl.h"
#include "decoding/time_format.h"
#include "viewer/document_records.h"
#include "viewer/sign.h"

namespace zentrova {

class TDocuments;

class TCTL {
 public:
  // Hands the certificates and CRLs the list's message carries to documents,
  // and marks the certificates of its signers there.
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
  std::wstring SHA1HASH;
  std::wstring MD5HASH;
  std::vector<uint8_t> Data;  // the signed message that carries the list
  // The carrying message's signers, one group each in the tree; empty when it
  // has none or they cannot be read.
  std::vector<crypto::SignerInfo> Signers;
  bool SignersReadable = true;
};

}  // namespace zentrova
