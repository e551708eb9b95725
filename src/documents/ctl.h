#pragma once
// A certificate trust list (catalog files included) as the viewer shows it:
// every field formatted once, when the document is built.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "crypto/ctl.h"
#include "decoding/time_format.h"
#include "documents/document_records.h"

namespace zentrova {

class TCTL {
 public:
  // The certificates and CRLs of the list's message are the loader's to hand
  // to the window's lists, before the list itself joins them.
  explicit TCTL(const crypto::Ctl& ctl);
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
