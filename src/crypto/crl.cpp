#include "crypto/crl.h"

namespace crypto {

using asn::DerReader;

Crl parseCrl(ByteView der) {
  Crl crl;
  DerReader outer(der);
  const asn::Element whole = outer.read(asn::kTagSequence);
  outer.expectEnd();
  DerReader seq = whole.reader();
  DerReader tbs = seq.readSequence();
  (void)readAlgorithm(seq);
  crl.signature = toBytes(seq.readBitString());
  seq.expectEnd();

  crl.version = 0;
  if (tbs.nextIs(asn::kTagInteger)) {
    try {
      crl.version = integerValue(tbs.readIntegerBytes());
    } catch (const FormatError&) {
      crl.version.reset();
    }
  }
  crl.signatureAlgorithm = readAlgorithm(tbs);
  crl.issuer = toBytes(tbs.read(asn::kTagSequence).whole);
  crl.thisUpdate = readTime(tbs);
  if (!tbs.empty() && isTimeTag(tbs.peekTag())) crl.nextUpdate = readTime(tbs);
  if (tbs.nextIs(asn::kTagSequence)) {
    DerReader list = tbs.readSequence();
    while (!list.empty()) {
      DerReader item = list.readSequence();
      CrlEntry entry;
      entry.serialNumber = toBytes(item.readIntegerBytes());
      entry.revocationDate = readTime(item);
      if (!item.empty()) entry.extensions = readExtensions(item);
      item.expectEnd();
      crl.entries.push_back(std::move(entry));
    }
  }
  if (auto extensions = tbs.readOptional(asn::contextTag(0))) {
    DerReader inner = extensions->reader();
    crl.extensions = readExtensions(inner);
    inner.expectEnd();
  }
  tbs.expectEnd();
  crl.der = toBytes(whole.whole);
  return crl;
}

}  // namespace crypto
