#include "crypto/pe_signature.h"

#include "crypto/signed_message.h"

#include <algorithm>

namespace crypto {

namespace {

constexpr uint16_t kOptionalHeader32 = 0x10B;
constexpr uint16_t kOptionalHeader64 = 0x20B;
constexpr uint16_t kCertificateTypePkcsSignedData = 2;
constexpr size_t kSecurityDirectory = 4;
// Far beyond any real signature (a few kilobytes to a few megabytes with all
// its certificates); bounds what a crafted table makes us read.
constexpr size_t kLargestSignature = 64 * 1024 * 1024;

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
  return embeddedSignature(file.size(), [file](uint64_t offset, size_t size) {
    if (offset >= file.size()) return Bytes();
    return toBytes(file.subspan(static_cast<size_t>(offset), std::min<uint64_t>(size, file.size() - offset)));
  });
}

std::optional<Bytes> embeddedSignature(uint64_t fileSize, const ReadAt& readAt) {
  const Bytes head = readAt(0, static_cast<size_t>(std::min<uint64_t>(fileSize, kPeHeadersRead)));
  const auto pe = peHeader(head);
  if (!pe) return std::nullopt;
  const auto optionalSize = u16(head, *pe + 20);
  const size_t optional = *pe + 24;
  const auto magic = u16(head, optional);
  if (!optionalSize || !magic) return std::nullopt;
  size_t countOffset = 0;
  if (*magic == kOptionalHeader32) countOffset = 92;
  else if (*magic == kOptionalHeader64) countOffset = 108;
  else return std::nullopt;
  const auto count = u32(head, optional + countOffset);
  const size_t entry = optional + countOffset + 4 + kSecurityDirectory * 8;
  if (!count || *count <= kSecurityDirectory || entry + 8 > optional + *optionalSize) return std::nullopt;
  const auto address = u32(head, entry);
  const auto size = u32(head, entry + 4);
  if (!address || !size || *address == 0 || *address > fileSize || *size > fileSize - *address) return std::nullopt;

  // WIN_CERTIFICATE { dwLength, wRevision, wCertificateType, bCertificate[] }, each 8-byte aligned.
  uint64_t pos = *address;
  const uint64_t end = static_cast<uint64_t>(*address) + *size;
  while (end - pos >= 8) {
    const Bytes header = readAt(pos, 8);
    if (header.size() < 8) return std::nullopt;
    const uint32_t length = *u32(header, 0);
    const uint16_t type = *u16(header, 6);
    if (length < 8 || length > end - pos) return std::nullopt;
    if (type == kCertificateTypePkcsSignedData) {
      // Installers may append data to the entry: only the signature's own
      // bytes are kept, and no more than any signature needs are read.
      const Bytes body = readAt(pos + 8, std::min<size_t>(length - 8, kLargestSignature));
      try {
        return toBytes(ByteView(body).subspan(0, elementLength(body)));
      } catch (const asn::DerError&) {
        return std::nullopt;
      }
    }
    const uint64_t next = (static_cast<uint64_t>(length) + 7) & ~static_cast<uint64_t>(7);
    if (next > end - pos) break;
    pos += next;
  }
  return std::nullopt;
}

}  // namespace crypto
