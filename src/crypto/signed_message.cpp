/*
 * Reads CMS and PKCS #7 signed messages as BER. parseSignedMessage runs readSignedDataHead
 * (ContentInfo, type check, version), then the digest algorithm set, then readEncapsulatedContent,
 * readCertificatesAndCrls and each SignerInfo. The helper steps are public so other readers of
 * signed data can use them. Every reader is consumed in the SignedData's field order, and each
 * expectEnd makes extra data inside a sequence fail.
 */
#include "crypto/signed_message.h"

#include <algorithm>

namespace crypto {

using asn::DerReader;
using asn::Encoding;

namespace {

SignerInfo readSignerInfo(DerReader& reader) {
  const asn::Element element = reader.read(asn::kTagSequence);
  DerReader seq = element.reader();
  SignerInfo signer;
  signer.version = integerValue(seq.readIntegerBytes());
  // A SEQUENCE here is the issuer and serial number; anything else must be the [0] subject key
  // identifier.
  if (seq.nextIs(asn::kTagSequence)) {
    DerReader id = seq.readSequence();
    signer.issuer = toBytes(id.read(asn::kTagSequence).whole);
    signer.serialNumber = toBytes(id.readIntegerBytes());
    id.expectEnd();
  } else {
    const asn::Element id = seq.read();
    // Primitive [0]: the identifier bytes are the content itself.
    if (id.tag == asn::contextTag(0, false)) {
      signer.subjectKeyIdentifier = toBytes(id.content);
    } else if (id.tag == asn::contextTag(0, true)) {
      // A BER encoder may split the identifier like an OCTET STRING.
      DerReader pieces = id.reader();
      while (!pieces.empty()) {
        // The pieces are joined in order into one identifier.
        Bytes piece = pieces.readOctetString();
        signer.subjectKeyIdentifier.insert(signer.subjectKeyIdentifier.end(), piece.begin(), piece.end());
      }
    } else {
      fail("signer identifier expected");
    }
  }
  signer.digestAlgorithm = readAlgorithm(seq);
  // The attributes are kept both as encoded bytes and parsed. hasSignedAttributes tells an empty
  // [0] from an absent one.
  if (auto attributes = seq.readOptional(asn::contextTag(0))) {
    signer.hasSignedAttributes = true;
    signer.signedAttributesDer = toBytes(attributes->whole);
    signer.signedAttributes = readAttributes(attributes->reader());
  }
  signer.signatureAlgorithm = readAlgorithm(seq);
  signer.signature = seq.readOctetString();
  if (auto attributes = seq.readOptional(asn::contextTag(1))) signer.unsignedAttributes = readAttributes(attributes->reader());
  seq.expectEnd();
  // parseSignedMessage compares these bytes to spot a repeated signer.
  signer.der = toBytes(element.whole);
  return signer;
}

bool onlyZeros(ByteView bytes) {
  for (uint8_t b : bytes)
    if (b != 0) return false;
  // An empty range counts as all zeros.
  return true;
}

}  // namespace

const Attribute* SignerInfo::findSignedAttribute(const std::string& oid) const {
  for (const Attribute& attribute : signedAttributes)
    if (attribute.oid == oid) return &attribute;
  return nullptr;
}

size_t elementLength(ByteView bytes) {
  // Only the first element is read; whatever follows it is ignored.
  DerReader reader(bytes, Encoding::Ber);
  return reader.read().whole.size();
}

ContentInfo parseContentInfo(ByteView der) {
  DerReader outer(der, Encoding::Ber);
  DerReader seq = outer.readSequence();
  // Bytes after the ContentInfo are allowed only if all of them are zero, like the padding after a
  // PE signature.
  if (!onlyZeros(outer.rest())) fail("data after the message");
  ContentInfo info;
  info.contentType = seq.readOid();
  // The [0] content is optional; when present it must hold exactly one element.
  if (auto explicitContent = seq.readOptional(asn::contextTag(0))) {
    DerReader inner = explicitContent->reader();
    info.content = inner.read();
    inner.expectEnd();
  }
  seq.expectEnd();
  return info;
}

SignerInfo parseSignerInfo(ByteView der) {
  DerReader reader(der, Encoding::Ber);
  SignerInfo signer = readSignerInfo(reader);
  reader.expectEnd();
  return signer;
}

void readEncapsulatedContent(DerReader& inner, SignedMessage& message) {
  const uint8_t tag = inner.peekTag();
  // OCTET STRING content, primitive or constructed, is the CMS layout: content and signedContent
  // get the same bytes.
  if (tag == asn::kTagOctetString || tag == (asn::kTagOctetString | asn::kConstructed)) {
    Bytes value = inner.readOctetString();
    message.signedContent = value;
    message.content = std::move(value);
  } else {
    const asn::Element element = inner.read();
    // Any other element is the PKCS #7 layout: content is the whole element and the signed bytes
    // are its content octets.
    message.octetStringLayout = false;
    // An indefinite element's content octets are the inner elements as they stand.
    message.signedContent = toBytes(element.content);
    message.content = toBytes(element.whole);
  }
}

void readCertificatesAndCrls(DerReader& signedData, SignedMessage& message) {
  if (auto certificates = signedData.readOptional(asn::contextTag(0))) {
    DerReader list = certificates->reader();
    while (!list.empty()) {
      const asn::Element element = list.read();
      // Attribute certificates and other choices are not certificates.
      if (element.tag == asn::kTagSequence) message.certificates.push_back(toBytes(element.whole));
    }
  }
  if (auto crls = signedData.readOptional(asn::contextTag(1))) {
    DerReader list = crls->reader();
    while (!list.empty()) {
      const asn::Element element = list.read();
      if (element.tag == asn::kTagSequence) message.crls.push_back(toBytes(element.whole));
    }
  }
}

DerReader readSignedDataHead(ByteView der, SignedMessage& message) {
  const ContentInfo info = parseContentInfo(der);
  if (info.contentType != kOidSignedData) fail("not a signed message");
  // The explicit content must be present and be a SEQUENCE.
  if (!info.content || info.content->tag != asn::kTagSequence) fail("signed data expected");
  // Keeps just the ContentInfo element, so trailing zero padding is not part of der.
  message.der = toBytes(der.subspan(0, elementLength(der)));
  DerReader seq = info.content->reader();
  message.version = integerValue(seq.readIntegerBytes());
  return seq;
}

SignedMessage parseSignedMessage(ByteView der) {
  SignedMessage message;
  DerReader seq = readSignedDataHead(der, message);
  DerReader algorithms = seq.readSet();
  while (!algorithms.empty()) message.digestAlgorithms.push_back(readAlgorithm(algorithms));

  DerReader encapsulated = seq.readSequence();
  message.contentType = encapsulated.readOid();
  if (auto explicitContent = encapsulated.readOptional(asn::contextTag(0))) {
    DerReader inner = explicitContent->reader();
    readEncapsulatedContent(inner, message);
    inner.expectEnd();
  }
  encapsulated.expectEnd();

  readCertificatesAndCrls(seq, message);
  DerReader signers = seq.readSet();
  while (!signers.empty()) {
    // A signer that repeats the one before it byte for byte reads as it did.
    if (!message.signers.empty()) {
      // Peeks with a copy of the reader; signers only advances past a repeat.
      DerReader ahead = signers;
      const asn::ByteView whole = ahead.read().whole;
      const Bytes& previous = message.signers.back().der;
      if (std::equal(whole.begin(), whole.end(), previous.begin(), previous.end())) {
        // Copies the previous parsed SignerInfo instead of parsing identical bytes again.
        message.signers.push_back(message.signers.back());
        signers = ahead;
        continue;
      }
    }
    message.signers.push_back(readSignerInfo(signers));
  }
  // signerInfos is the last field, so anything after it fails.
  seq.expectEnd();
  return message;
}

}  // namespace crypto
