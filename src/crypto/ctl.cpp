/*
 * Reads a certificate trust list out of a signed message. parseCtl on bytes first parses the whole
 * message. When that throws a DerError, it reads the message again only up to its signer infos,
 * and the list comes back with signersReadable false. parseCtl on a message requires the trust
 * list content type and present content, then parses that content and keeps the message with the
 * list.
 */
#include "crypto/ctl.h"

namespace crypto {

using asn::DerReader;

Ctl parseCtlContent(ByteView der) {
  Ctl ctl;
  // Inline content of a BER message may itself use indefinite lengths.
  DerReader outer(der, asn::Encoding::Ber);
  const asn::Element whole = outer.read(asn::kTagSequence);
  outer.expectEnd();
  DerReader seq = whole.reader();
  // An absent version INTEGER means version 0. One that integerValue rejects leaves version empty
  // instead of failing the list.
  ctl.version = 0;
  if (seq.nextIs(asn::kTagInteger)) {
    try {
      ctl.version = integerValue(seq.readIntegerBytes());
    } catch (const FormatError&) {
      ctl.version.reset();
    }
  }
  DerReader usages = seq.readSequence();
  while (!usages.empty()) ctl.subjectUsages.push_back(usages.readOid());
  if (seq.nextIs(asn::kTagOctetString)) ctl.listIdentifier = seq.readOctetString();
  if (seq.nextIs(asn::kTagInteger)) ctl.sequenceNumber = toBytes(seq.readIntegerBytes());
  ctl.thisUpdate = readTime(seq);
  // nextUpdate is optional, so it is read only when the next element carries a time tag.
  if (!seq.empty() && isTimeTag(seq.peekTag())) ctl.nextUpdate = readTime(seq);
  ctl.subjectAlgorithm = readAlgorithm(seq);
  if (seq.nextIs(asn::kTagSequence)) {
    DerReader subjects = seq.readSequence();
    while (!subjects.empty()) {
      DerReader item = subjects.readSequence();
      CtlEntry entry;
      entry.subjectIdentifier = item.readOctetString();
      if (!item.empty()) entry.attributes = readAttributes(item.readSet());
      item.expectEnd();
      ctl.entries.push_back(std::move(entry));
    }
  }
  if (auto extensions = seq.readOptional(asn::contextTag(0))) {
    DerReader inner = extensions->reader();
    ctl.extensions = readExtensions(inner);
    inner.expectEnd();
  }
  seq.expectEnd();
  // The whole SEQUENCE element, header included, is kept only after every field and the end check
  // have passed.
  ctl.contentDer = toBytes(whole.whole);
  return ctl;
}

Ctl parseCtl(SignedMessage message) {
  if (message.contentType != kOidCtl) fail("not a trust list");
  if (!message.content) fail("trust list without content");
  Ctl ctl = parseCtlContent(*message.content);
  ctl.message = std::move(message);
  return ctl;
}

namespace {

// The parts of a signed message a trust list needs, read without its signer
// infos: for a message whose signers cannot be read. The whole message must
// still be well-formed up to them.
SignedMessage readWithoutSigners(ByteView der) {
  SignedMessage message;
  DerReader seq = readSignedDataHead(der, message);
  seq.readSet();  // digest algorithms
  DerReader encapsulated = seq.readSequence();
  message.contentType = encapsulated.readOid();
  if (auto explicitContent = encapsulated.readOptional(asn::contextTag(0))) {
    DerReader inner = explicitContent->reader();
    readEncapsulatedContent(inner, message);
  }
  readCertificatesAndCrls(seq, message);
  return message;
}

}  // namespace

Ctl parseCtl(ByteView der) {
  // Only a DerError leads to the second reading. Any other error reaches the caller unchanged.
  try {
    return parseCtl(parseSignedMessage(der));
  } catch (const asn::DerError&) {
  }
  Ctl ctl = parseCtl(readWithoutSigners(der));
  ctl.signersReadable = false;
  return ctl;
}

}  // namespace crypto
