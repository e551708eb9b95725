#include "documents/entries_export.h"


#include "documents/text.h"

namespace zentrova {

namespace {

// Collects text and hands it on in pieces of about this size.
class Chunked {
 public:
  explicit Chunked(const TextSink& sink) : sink_(sink) { buffer_.reserve(kPiece + 1024); }
  ~Chunked() = default;
  std::wstring& buffer() { return buffer_; }
  void line() {
    buffer_ += L"\r\n";
    if (buffer_.size() >= kPiece) flush();
  }
  void flush() {
    if (!buffer_.empty()) sink_(buffer_);
    buffer_.clear();
  }

 private:
  static constexpr size_t kPiece = 64 * 1024;
  const TextSink& sink_;
  std::wstring buffer_;
};

bool isXmlChar(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

void appendAttribute(std::wstring& out, const wchar_t* name, std::wstring_view value) {
  out += L' ';
  out += name;
  out += L"=\"";
  AppendXmlEscaped(out, value);
  out += L'"';
}

const wchar_t kHexDigits[] = L"0123456789ABCDEF";

void appendHexWithoutBlanks(std::wstring& out, asn::ByteView bytes) {
  for (uint8_t b : bytes) {
    out += kHexDigits[b >> 4];
    out += kHexDigits[b & 15];
  }
}

void appendHexWithBlanks(std::wstring& out, asn::ByteView bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i) out += L' ';
    out += kHexDigits[bytes[i] >> 4];
    out += kHexDigits[bytes[i] & 15];
  }
}

// An entry's child line: <element OID=".." Name="..">value</element>.
void appendOidNameValue(Chunked& out, const wchar_t* element, std::wstring_view oid, std::wstring_view name,
                        std::wstring_view value) {
  std::wstring& text = out.buffer();
  text += L"        <";
  text += element;
  appendAttribute(text, L"OID", oid);
  appendAttribute(text, L"Name", name);
  text += L'>';
  AppendXmlEscaped(text, value);
  text += L"</";
  text += element;
  text += L'>';
  out.line();
}

}  // namespace

void AppendXmlEscaped(std::wstring& out, std::wstring_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const wchar_t c = text[i];
    switch (c) {
      case L'&': out += L"&amp;"; continue;
      case L'<': out += L"&lt;"; continue;
      case L'>': out += L"&gt;"; continue;
      case L'"': out += L"&quot;"; continue;
      default: break;
    }
    const auto unit = static_cast<char16_t>(c);
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size()) {
      const auto next = static_cast<char16_t>(text[i + 1]);
      if (next >= 0xDC00 && next <= 0xDFFF) {
        out += c;
        out += text[++i];
        continue;
      }
    }
    out += isXmlChar(unit) && !(unit >= 0xD800 && unit <= 0xDFFF) ? c : L'\xFFFD';
  }
}

std::wstring XmlDateTime(asn::DateTime value, const std::wstring& timeSeparator) {
  const asn::CivilTime t = asn::FromDateTime(value);
  std::wstring out;
  auto digits = [&out](int number, int count) {
    wchar_t text[8];
    for (int i = count - 1; i >= 0; --i, number /= 10) text[i] = static_cast<wchar_t>(L'0' + number % 10);
    out.append(text, static_cast<size_t>(count));
  };
  digits(t.year, 4);
  out += L'-';
  digits(t.month, 2);
  out += L'-';
  digits(t.day, 2);
  out += L'T';
  digits(t.hour, 2);
  out += timeSeparator;
  digits(t.minute, 2);
  out += timeSeparator;
  digits(t.second, 2);
  return out;
}

void WriteCRLEntriesTSV(const TCRL& crl, const GeneralDateTime& dateText, const TextSink& sink) {
  Chunked out(sink);
  for (const TCRL::TEntry& entry : crl.Entries) {
    appendHexWithBlanks(out.buffer(), crl.SerialBytes(entry));
    out.buffer() += L'\t';
    out.buffer() += dateText(crl.RevocationDate(entry));
    out.line();
  }
  out.flush();
}

void WriteCRLEntriesXML(const TCRL& crl, const TextSink& sink) {
  Chunked out(sink);
  std::wstring& text = out.buffer();
  text += L"<Entries>";
  out.line();
  // Dates repeat (a list revokes many certificates on a day): the last text is reused.
  asn::DateTime lastDate = -1;
  std::wstring lastDateText;
  const std::wstring separator = toWide(asn::platform().timeSeparator());
  for (const TCRL::TEntry& entry : crl.Entries) {
    text += L"    <Certificate SerialNumber=\"";
    appendHexWithoutBlanks(text, crl.SerialBytes(entry));
    const asn::DateTime date = crl.RevocationDate(entry);
    if (date != lastDate) {
      lastDate = date;
      lastDateText = XmlDateTime(lastDate, separator);
    }
    text += L'"';
    appendAttribute(text, L"RevocationDate", lastDateText);
    if (!crl.HasExts(entry)) {
      text += L"/>";
      out.line();
      continue;
    }
    text += L'>';
    out.line();
    for (size_t i = 0, count = crl.ExtCount(entry); i < count; ++i) {
      const TExtProp& ext = crl.Ext(entry, i);
      appendOidNameValue(out, L"Extention", ext.PropOID, ext.PropStr, ext.PropVal);
    }
    text += L"    </Certificate>";
    out.line();
  }
  text += L"</Entries>";
  out.line();
  out.flush();
}

void WriteCTLEntriesXML(const TCTL& ctl, const TextSink& sink) {
  Chunked out(sink);
  std::wstring& text = out.buffer();
  text += L"<Entries>";
  out.line();
  for (const TCTL::TEntry& entry : ctl.Entries) {
    text += L"    <Subject";
    appendAttribute(text, L"Identifier", entry.SubjectIdentifier);
    if (entry.Attrs.empty()) {
      text += L"/>";
      out.line();
      continue;
    }
    text += L'>';
    out.line();
    for (const TAttrs& attr : entry.Attrs)
      appendOidNameValue(out, L"Attribute", attr.AttrOID, attr.AttrStr, attr.AttrVal);
    text += L"    </Subject>";
    out.line();
  }
  text += L"</Entries>";
  out.line();
  out.flush();
}

}  // namespace zentrova
