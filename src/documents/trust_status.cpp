/*
 * Turns the chain engine's error-status bits into the status text shown for a certificate. A table
 * pairs each known bit with a sentence ending in a blank. The text is the sentences of the set
 * bits, in table order, with the last blank trimmed. A missing result and a zero status each get
 * their own fixed word.
 */
#include "documents/trust_status.h"

#include "decoding/trim.h"

namespace zentrova {

namespace {

// One error bit and its sentence; the trailing blank in each sentence keeps the concatenated
// sentences apart.
struct BitSentence {
  uint32_t bit;
  const wchar_t* sentence;
};

// In the order the sentences are appended (the weak-signature bit last).
const BitSentence kSentences[] = {
    {0x00000001, L"This certificate or one of the certificates in the certificate chain is not time valid. "},
    {0x00000004, L"Trust for this certificate or one of the certificates in the certificate chain has been revoked. "},
    {0x00000008, L"The certificate or one of the certificates in the certificate chain does not have a valid signature. "},
    {0x00000010, L"The certificate or certificate chain is not valid for its proposed usage. "},
    {0x00000020, L"The certificate or certificate chain is based on an untrusted root. "},
    {0x00000040, L"The revocation status of the certificate or one of the certificates in the certificate chain is unknown. "},
    {0x00000080, L"One of the certificates in the chain was issued by a certification authority that the original certificate had certified. "},
    {0x00000100, L"One of the certificates has an extension that is not valid. "},
    {0x00000200, L"The certificate or one of the certificates in the certificate chain has a policy constraints extension, and one of the issued certificates has a disallowed policy mapping extension or does not have a required issuance policies extension. "},
    {0x00000400, L"The certificate or one of the certificates in the certificate chain has a basic constraints extension, and either the certificate cannot be used to issue other certificates, or the chain path length has been exceeded. "},
    {0x00000800, L"The certificate or one of the certificates in the certificate chain has a name constraints extension that is not valid. "},
    {0x00001000, L"The certificate or one of the certificates in the certificate chain has a name constraints extension that contains unsupported fields. "},
    {0x00002000, L"The certificate or one of the certificates in the certificate chain has a name constraints extension and a name constraint is missing for one of the name choices in the end certificate. "},
    {0x00004000, L"The certificate or one of the certificates in the certificate chain has a name constraints extension, and there is not a permitted name constraint for one of the name choices in the end certificate. "},
    {0x00008000, L"The certificate or one of the certificates in the certificate chain has a name constraints extension, and one of the name choices in the end certificate is explicitly excluded. "},
    {0x01000000, L"The revocation status of the certificate or one of the certificates in the certificate chain is either offline or stale. "},
    {0x02000000, L"The end certificate does not have any resultant issuance policies, and one of the issuing certification authority certificates has a policy constraints extension requiring it. "},
    {0x04000000, L"The certificate is explicitly distrusted. "},
    {0x08000000, L"The certificate does not support a critical extension. "},
    {0x00100000, L"The certificate has not been strong signed. "},
};

}  // namespace

// nullopt means the engine gave no result at all, which differs from 0, meaning a chain with no
// error bits.
std::wstring TrustStatusText(std::optional<uint32_t> errorStatus) {
  if (!errorStatus) return L"Verification error";
  if (*errorStatus == 0) return L"OK";
  // Sentences follow table order, not bit order: with 0x00000001 and 0x00000020 set, the
  // time-validity sentence comes before the untrusted-root one. Set bits that have no row add
  // nothing.
  std::wstring text;
  for (const BitSentence& row : kSentences)
    if (*errorStatus & row.bit) text += row.sentence;
  // Cuts the text to the length of its right-trimmed form, dropping the blank after the last
  // sentence.
  text.resize(asn::trimmedRight(text).size());
  // Empty here only when no set bit has a sentence: a status of 0x00000002 alone gives
  // "Undefined".
  return text.empty() ? L"Undefined" : text;
}

}  // namespace zentrova
