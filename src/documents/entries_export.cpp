/*
 * Writes a revocation or trust list's entries as tab-separated text or XML through a Chunked
 * buffer. Chunked hands the text to the caller's sink in pieces of about 64K characters, each
 * ending at a line end. Writers append straight into the buffer, call line() after each line, and
 * call flush() once at the end for the rest. AppendXmlEscaped guards every attribute and element
 * value. The Length functions estimate the output from the same entry data, so a receiver can
 * reserve space once.
 */
#include "documents/entries_export.h"


#include "documents/text.h"

namespace zentrova {

namespace {

// Collects text and hands it on in pieces of about this size.
class Chunked {
 public:
  // Holds only a reference to the sink, so a Chunked must not outlive it. The extra reserve leaves
  // room for the line that carries the buffer past kPiece.
  explicit Chunked(const TextSink& sink) : sink_(sink) { buffer_.reserve(kPiece + 1024); }
  ~Chunked() = default;
  std::wstring& buffer() { return buffer_; }
  void line() {
    buffer_ += L"\r\n";
    // Flushing only here means every piece ends with CR LF. A single line longer than kPiece still
    // goes out whole.
    if (buffer_.size() >= kPiece) flush();
  }
  void flush() {
    // An empty buffer sends nothing, so the final flush() after an exact piece never calls the
    // sink with empty text.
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

// The hex digits of the bytes, each pair after a blank when blanks is set
// (but the first), written in place: an export writes a million of them.
void appendHex(std::wstring& out, asn::ByteView bytes, bool blanks) {
  if (bytes.empty()) return;
  const size_t at = out.size();
  // n bytes take 2n digits, plus n-1 blanks when blanks is set. For example, two bytes give "0A
  // 1F", five characters. The early return keeps n-1 from wrapping when n is zero.
  out.resize(at + bytes.size() * (blanks ? 3 : 2) - (blanks ? 1 : 0));
  wchar_t* next = out.data() + at;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (blanks && i) *next++ = L' ';
    *next++ = kHexDigits[bytes[i] >> 4];
    *next++ = kHexDigits[bytes[i] & 15];
  }
}

void appendDigits(std::wstring& out, int number, int count) {
  wchar_t text[8];
  // Fills from the right, zero-padded to count digits: month 3 with count 2 gives "03". Digits
  // beyond count are dropped, and count must stay within the eight-character array.
  for (int i = count - 1; i >= 0; --i, number /= 10) text[i] = static_cast<wchar_t>(L'0' + number % 10);
  out.append(text, static_cast<size_t>(count));
}

void appendXmlDateTime(std::wstring& out, const asn::CivilTime& t, const std::wstring& timeSeparator) {
  appendDigits(out, t.year, 4);
  out += L'-';
  appendDigits(out, t.month, 2);
  out += L'-';
  appendDigits(out, t.day, 2);
  out += L'T';
  appendDigits(out, t.hour, 2);
  out += timeSeparator;
  appendDigits(out, t.minute, 2);
  out += timeSeparator;
  appendDigits(out, t.second, 2);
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
  // Runs of the usual characters go out in one piece.
  size_t run = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const wchar_t c = text[i];
    // Ordinary characters only extend the current run. Any other character first writes out the
    // run before it.
    if (c >= 0x20 && c < 0xD800 && c != L'&' && c != L'<' && c != L'>' && c != L'"') continue;
    out.append(text.substr(run, i - run));
    run = i + 1;
    switch (c) {
      case L'&': out += L"&amp;"; continue;
      case L'<': out += L"&lt;"; continue;
      case L'>': out += L"&gt;"; continue;
      case L'"': out += L"&quot;"; continue;
      default: break;
    }
    const auto unit = static_cast<char16_t>(c);
    // A high surrogate followed by a low one is a valid pair and is copied as is, both units at
    // once.
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size()) {
      const auto next = static_cast<char16_t>(text[i + 1]);
      if (next >= 0xDC00 && next <= 0xDFFF) {
        out += c;
        out += text[++i];
        run = i + 1;
        continue;
      }
    }
    // Other control characters and lone surrogates become U+FFFD. Tab, LF and CR pass through
    // unchanged.
    out += isXmlChar(unit) && !(unit >= 0xD800 && unit <= 0xDFFF) ? c : L'\xFFFD';
  }
  out.append(text.substr(run));
}

std::wstring XmlDateTime(const asn::CivilTime& local, const std::wstring& timeSeparator) {
  std::wstring out;
  appendXmlDateTime(out, local, timeSeparator);
  return out;
}

size_t CRLEntriesTSVLength(const TCRL& crl, size_t dateLength) {
  size_t length = 0;
  // Per entry: three characters per serial byte (two digits and a blank, one more than is
  // written), the date, and a tab plus CR LF. For 16 bytes and a 19-character date this gives 70
  // against the 69 written.
  for (const TCRL::TEntry& entry : crl.Entries) length += 3 * crl.SerialBytes(entry).size() + dateLength + 3;
  return length;
}

size_t CRLEntriesXMLLength(const TCRL& crl) {
  // A line per entry, and per extension one of about this many characters.
  constexpr size_t kEntryLine = 100, kExtensionLine = 120;
  // The 32 covers the <Entries> and </Entries> lines. The 20 per entry with extensions covers its
  // closing </Certificate> line.
  size_t length = 32;
  for (const TCRL::TEntry& entry : crl.Entries) {
    length += kEntryLine + 2 * crl.SerialBytes(entry).size();
    if (const size_t extensions = crl.ExtCount(entry)) length += 20 + kExtensionLine * extensions;
  }
  return length;
}

size_t CTLEntriesXMLLength(const TCTL& ctl) {
  size_t length = 32;
  for (const TCTL::TEntry& entry : ctl.Entries) {
    // The 20 likewise covers the closing </Subject> line of an entry that has attributes.
    length += 32 + entry.SubjectIdentifier.size() + (entry.Attrs.empty() ? 0 : 20);
    for (const TAttrs& attr : entry.Attrs) length += 64 + attr.AttrOID.size() + attr.AttrStr.size() + attr.AttrVal.size();
  }
  return length;
}

void WriteCRLEntriesTSV(const TCRL& crl, const GeneralDateTime& dateText, const TextSink& sink) {
  Chunked out(sink);
  for (const TCRL::TEntry& entry : crl.Entries) {
    appendHex(out.buffer(), crl.SerialBytes(entry), true);
    out.buffer() += L'\t';
    // The date formatter appends in place, so no date string is built per entry.
    dateText(out.buffer(), crl.RevocationTime(entry));
    out.line();
  }
  out.flush();
}

void WriteCRLEntriesXML(const TCRL& crl, const TextSink& sink) {
  Chunked out(sink);
  // This reference stays valid across flushes, which only clear the buffer's contents.
  std::wstring& text = out.buffer();
  text += L"<Entries>";
  out.line();
  // The separator is asked for once and the date buffer is reused, so a long list does not
  // allocate per entry.
  const std::wstring separator = toWide(asn::platform().timeSeparator());
  std::wstring date;
  for (const TCRL::TEntry& entry : crl.Entries) {
    text += L"    <Certificate SerialNumber=\"";
    appendHex(text, crl.SerialBytes(entry), false);
    text += L'"';
    date.clear();
    appendXmlDateTime(date, crl.RevocationTime(entry), separator);
    appendAttribute(text, L"RevocationDate", date);
    // An entry without extensions closes its element on the same line.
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
    // A subject without attributes is a single self-closing line.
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
