/*
 * Reads and writes the serialized store format. readElement takes one {id, encoding, length,
 * value} element and advances a position shared with its caller. parseSerializedStore walks the
 * elements after the header and holds the latest friendly name until the next certificate, CRL or
 * CTL element takes it. parseSerializedItem does the same for a single item that has no header.
 * writeSerializedStore writes the reverse: the header, each item preceded by its name element,
 * then an end element.
 */
#include "crypto/store.h"

namespace crypto {

namespace {

uint32_t readU32(ByteView bytes, size_t& pos) {
  // Subtracting before comparing keeps the check from overflowing. It relies on pos never passing
  // bytes.size(), which holds because callers advance only past lengths already checked.
  if (bytes.size() - pos < 4) fail("store: element cut short");
  // Little-endian, so the bytes 01 00 00 00 read as 1.
  const uint32_t value = static_cast<uint32_t>(bytes[pos]) | static_cast<uint32_t>(bytes[pos + 1]) << 8 |
                         static_cast<uint32_t>(bytes[pos + 2]) << 16 | static_cast<uint32_t>(bytes[pos + 3]) << 24;
  pos += 4;
  return value;
}

void putU32(Bytes& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// UTF-16LE, up to the first zero character.
std::u16string friendlyName(ByteView value) {
  std::u16string name;
  // The i + 1 < size test drops an odd trailing byte, and a name without its zero terminator ends
  // at its last whole character.
  for (size_t i = 0; i + 1 < value.size(); i += 2) {
    const char16_t c = static_cast<char16_t>(value[i] | value[i + 1] << 8);
    if (c == 0) break;
    name.push_back(c);
  }
  return name;
}

struct Element {
  uint32_t id;
  ByteView value;
};

Element readElement(ByteView bytes, size_t& pos) {
  Element element;
  element.id = readU32(bytes, pos);
  (void)readU32(bytes, pos);  // encoding type
  const uint32_t length = readU32(bytes, pos);
  // Comparing against the bytes left, rather than pos + length, keeps a huge length from wrapping
  // around.
  if (length > bytes.size() - pos) fail("store: element beyond the data");
  element.value = bytes.subspan(pos, length);
  pos += length;
  return element;
}

bool isContext(uint32_t id) { return id == kElementCertificate || id == kElementCrl || id == kElementCtl; }

}  // namespace

SerializedStore parseSerializedStore(ByteView bytes) {
  size_t pos = 0;
  if (readU32(bytes, pos) != 0 || readU32(bytes, pos) != kStoreMagic) fail("store: no header");
  SerializedStore store;
  std::u16string pendingName;
  while (true) {
    // A store written without its end element simply stops.
    if (pos == bytes.size()) break;
    const Element element = readElement(bytes, pos);
    // Id 0 is the end element; any bytes after it are ignored.
    if (element.id == 0) break;
    if (element.id == kPropFriendlyName) {
      pendingName = friendlyName(element.value);
    } else if (isContext(element.id)) {
      // The pending name moves into this item and is then cleared, so it never carries over. For
      // example, the run name, certificate, CRL gives the certificate the name and the CRL none.
      StoreItem item{toBytes(element.value), std::move(pendingName)};
      pendingName.clear();
      auto& list = element.id == kElementCertificate ? store.certificates
                   : element.id == kElementCrl       ? store.crls
                                                     : store.ctls;
      list.push_back(std::move(item));
    }
    // Other properties (key links, hashes, usages) are not shown.
  }
  return store;
}

SerializedItem parseSerializedItem(ByteView bytes) {
  size_t pos = 0;
  std::u16string name;
  while (pos < bytes.size()) {
    const Element element = readElement(bytes, pos);
    if (element.id == 0) fail("serialized item: unexpected end element");
    if (element.id == kPropFriendlyName) {
      name = friendlyName(element.value);
    } else if (isContext(element.id)) {
      // The context element must end the bytes; an item followed by further elements is refused.
      if (pos != bytes.size()) fail("serialized item: data after the item");
      const SerializedKind kind = element.id == kElementCertificate ? SerializedKind::Certificate
                                  : element.id == kElementCrl       ? SerializedKind::Crl
                                                                    : SerializedKind::Ctl;
      return SerializedItem{kind, StoreItem{toBytes(element.value), std::move(name)}};
    } else if (element.id > 0xFFFF) {
      fail("serialized item: not a property");
    }
  }
  fail("serialized item: no certificate, CRL or CTL");
}

Bytes writeSerializedStore(const SerializedStore& store) {
  Bytes out;
  putU32(out, 0);
  putU32(out, kStoreMagic);
  auto put = [&out](uint32_t id, ByteView value) {
    putU32(out, id);
    putU32(out, 1);  // X509_ASN_ENCODING
    putU32(out, static_cast<uint32_t>(value.size()));
    out.insert(out.end(), value.begin(), value.end());
  };
  auto putItems = [&](const std::vector<StoreItem>& items, uint32_t id) {
    for (const StoreItem& item : items) {
      if (!item.friendlyName.empty()) {
        Bytes name;
        // Writes each character low byte first and ends with a zero character, the form
        // friendlyName reads back.
        for (char16_t c : item.friendlyName) name.push_back(static_cast<uint8_t>(c)), name.push_back(static_cast<uint8_t>(c >> 8));
        name.push_back(0), name.push_back(0);
        put(kPropFriendlyName, name);
      }
      put(id, item.der);
    }
  };
  putItems(store.certificates, kElementCertificate);
  putItems(store.crls, kElementCrl);
  putItems(store.ctls, kElementCtl);
  // The end element has id 0 and zero length, which parseSerializedStore stops at.
  put(0, {});
  return out;
}

}  // namespace crypto
