#pragma once
// The entries windows' exports: every entry of a list, in the list's own order,
// as tab-separated text or as XML, written in one walk to a sink in pieces so
// that a million entries never sit in more than one buffer.

#include <functional>
#include <string>
#include <string_view>

#include "documents/crl.h"
#include "documents/ctl.h"

namespace zentrova {

// Receives the text piece after piece.
using TextSink = std::function<void(std::wstring_view piece)>;
// Appends the user's general date-time form of a local time (short date, and
// the long time unless it is exactly midnight).
using GeneralDateTime = std::function<void(std::wstring& out, const asn::CivilTime& local)>;

// One line per entry: the serial number as shown, a tab, the revocation date in
// the general form, CR LF. No header; extensions are not exported.
void WriteCRLEntriesTSV(const TCRL& crl, const GeneralDateTime& dateText, const TextSink& sink);
// <Entries> with one <Certificate SerialNumber=".." RevocationDate=".."> per
// entry and an <Extention OID=".." Name="..">value</Extention> per extension; an
// entry without extensions is one self-closing line.
void WriteCRLEntriesXML(const TCRL& crl, const TextSink& sink);
// <Entries> with one <Subject Identifier=".."> per entry and an
// <Attribute OID=".." Name="..">value</Attribute> per attribute.
void WriteCTLEntriesXML(const TCTL& ctl, const TextSink& sink);

// About how many characters the exports of a list write (a little more rather
// than less), for a receiver that makes room once. dateLength: the length of
// one date in the general form.
size_t CRLEntriesTSVLength(const TCRL& crl, size_t dateLength);
size_t CRLEntriesXMLLength(const TCRL& crl);
size_t CTLEntriesXMLLength(const TCTL& ctl);

// Text made safe for XML content and attribute values: & < > " as entity
// references, and characters XML 1.0 does not allow anywhere as U+FFFD.
void AppendXmlEscaped(std::wstring& out, std::wstring_view text);

// The XML form of a revocation date: yyyy-mm-ddThh:nn:ss with the locale's
// time separator (asked once by the caller: an export writes a million dates).
std::wstring XmlDateTime(const asn::CivilTime& local, const std::wstring& timeSeparator);

}  // namespace zentrova
