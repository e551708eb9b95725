#include "crypto/pe_signature.h"

#include "crypto/signed_message.h"

namespace crypto {

namespace {

constexpr uint16_t kOptionalHeader32 = 0x10B;
constexpr uint16_t kOptionalHeader64 = 0x20B;
constexpr uint16_t kCertificateTypePkcsSignedData = 2;
constexpr size_t kSecurityDirectory = 4;

// Little-endian reads that report a read past the end instead of making one.
std::optional<uint32_t> u32(ByteView bytes, size_t pos) {
  if (pos > bytes.size() || bytes.size() - pos < 4) return std::nullopt;
  return static_cast<uint32_t>(bytes[pos]) | static_cast<uint32_t>(bytes[pos + 1]) << 8 |
         static_cast<uint32_t>(bytes[pos + 2]) << 16 | static_cast<uint32_t>(bytes[pos + 3]) << 24;
}

std::optional<uint16_t> u16(ByteView bytes, size_t pos) {
  if (pos > bytes.size() || bytes.size() - pos < 2) return std::nullopt;
  return static_cast<uint16_t>(bytes[pos] | bytes[pos + 1] << 8);
}

// File offset of the PE signature, when the image has one.
std::optional<size_t> peHeader(ByteView file) {
  if (file.size() < 0x40 || file[0] != 'M' || file[1] != 'Z') return std::nullopt;
  const auto offset = u32(file, 0x3C);
  if (!offset || *offset > file.size() || file.size() - *offset < 24) return std::nullopt;
  const size_t pe = *offset;
  if (file[pe] != 'P' || file[pe + 1] != 'E' || file[pe + 2] != 0 || file[pe + 3] != 0) return std::nullopt;
  return pe;
}

}  // namespace

bool isPeImage(ByteView file) { return peHeader(file).has_value(); }

std::optional<Bytes> embeddedSignature(ByteView file) {
  const auto pe = peHeader(file);
  if (!pe) return std::nullopt;
  const auto optionalSize = u16(file, *pe + 20);
  const size_t optional = *pe + 24;
  const auto magic = u16(file, optional);
  if (!optionalSize || !magic) return std::nullopt;
  size_t countOffset = 0;
  if (*magic == kOptionalHeader32) countOffset = 92;
  else if (*magic == kOptionalHeader64) countOffset = 108;
  else return std::nullopt;
  const auto count = u32(file, optional + countOffset);
  const size_t entry = optional + countOffset + 4 + kSecurityDirectory * 8;
  if (!count || *count <= kSecurityDirectory || entry + 8 > optional + *optionalSize) return std::nullopt;
  const auto address = u32(file, entry);
  const auto size = u32(file, entry + 4);
  if (!address || !size || *address == 0 || *address > file.size() || *size > file.size() - *address)
    return std::nullopt;

  // WIN_CERTIFICATE { dwLength, wRevision, wCertificateType, bCertificate[] }, each 8-byte aligned.
  size_t pos = *address;
  const size_t end = *address + *size;
  while (end - pos >= 8) {
    const uint32_t length = *u32(file, pos);
    const uint16_t type = *u16(file, pos + 6);
    if (length < 8 || length > end - pos) return std::nullopt;
    if (type == kCertificateTypePkcsSignedData) {
      const ByteView body = file.subspan(pos + 8, length - 8);
      try {
        return toBytes(body.subspan(0, elementLength(body)));
      } catch (const asn::DerError&) {
        return std::nullopt;
      }
    }
    const size_t next = (static_cast<size_t>(length) + 7) & ~static_cast<size_t>(7);
    if (next > end - pos) break;
    pos += next;
  }
  return std::nullopt;
}

}  // namespace crypto
