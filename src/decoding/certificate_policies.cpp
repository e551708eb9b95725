/*
 * Renders a certificate or application policies value as lines: a numbered heading for each
 * policy, its identifier, then each qualifier numbered "[policy,qualifier]" with its id and
 * content. A CPS qualifier holding an IA5String prints as text, a UserNotice SEQUENCE is taken
 * apart by addUserNotice, and any other qualifier falls back to the generic DER dump lines. All
 * reads go through DerReader, so a value whose structure does not match these reads throws from
 * the reader instead of returning text.
 */
#include "decoding/certificate_policies.h"

#include <string>
#include <vector>

#include "decoding/formatter_layout.h"
#include "decoding/formatter_values.h"
#include "decoding/integer_format.h"
#include "decoding/known_oids.h"
#include "decoding/text_convert.h"

namespace asn {

namespace {

constexpr char kQualifierCps[] = "1.3.6.1.5.5.7.2.1";
constexpr char kQualifierUserNotice[] = "1.3.6.1.5.5.7.2.2";

Text indent(int level) {
  Text out;
  for (int i = 0; i < level; ++i) out += kFormatterIndent;
  return out;
}

// UserNotice ::= SEQUENCE { noticeRef NoticeReference OPTIONAL, explicitText DisplayText OPTIONAL }
void addUserNotice(const Element& notice, std::vector<Text>& lines) {
  DerReader fields = notice.reader();
  // noticeRef is recognised only as a SEQUENCE; any other first field is taken as explicitText
  // below.
  if (fields.nextIs(kTagSequence)) {
    DerReader reference = fields.readSequence();
    lines.push_back(indent(3) + u"Notice Reference:");
    lines.push_back(indent(4) + u"Organization=" + DisplayStringText(reference.read()));
    // NoticeReference is the organization followed by a SEQUENCE of INTEGER notice numbers, which
    // are joined as "1, 2".
    DerReader numbers = reference.readSequence();
    reference.expectEnd();
    std::vector<Text> numberTexts;
    while (!numbers.empty()) numberTexts.push_back(FormatInteger(numbers.readIntegerBytes()));
    lines.push_back(indent(4) + u"Notice Number=" + Join(numberTexts, u", "));
  }
  // At most one field may remain after the reference, and expectEnd rejects any further field.
  if (!fields.empty()) lines.push_back(indent(3) + u"Notice Text=" + DisplayStringText(fields.read()));
  fields.expectEnd();
}

Text formatPolicies(ByteView value, std::u16string_view heading) {
  DerReader policies = readSingleSequence(value);
  std::vector<Text> lines;
  // index starts at 1 to match the "[1]" heading and the first number of each qualifier's label.
  for (size_t index = 1; !policies.empty(); ++index) {
    DerReader policy = policies.readSequence();
    lines.push_back(IndexedHeading(index, heading));
    lines.push_back(indent(1) + u"Policy Identifier=" + NamedOid(policy.readOid()));
    // policyQualifiers is optional, so a policy with only its identifier gets no qualifier lines.
    if (!policy.empty()) {
      DerReader qualifiers = policy.readSequence();
      for (size_t number = 1; !qualifiers.empty(); ++number) {
        DerReader qualifier = qualifiers.readSequence();
        const std::string id = qualifier.readOid();
        lines.push_back(indent(1) + u"[" + AsciiToText(std::to_string(index)) + u"," +
                        AsciiToText(std::to_string(number)) + u"]Policy Qualifier Info:");
        const Text idText = id == kQualifierCps ? Text(u"CPS") : id == kQualifierUserNotice ? Text(u"User Notice") : NamedOid(id);
        lines.push_back(indent(2) + u"Policy Qualifier Id=" + idText);
        // A qualifier with only its id gets no Qualifier line.
        if (qualifier.empty()) continue;
        const Element content = qualifier.read();
        qualifier.expectEnd();
        lines.push_back(indent(2) + u"Qualifier:");
        if (id == kQualifierCps && content.tag == kTagIa5String) {
          lines.push_back(indent(3) + DisplayStringText(content));
        } else if (id == kQualifierUserNotice && content.tag == kTagSequence) {
          addUserNotice(content, lines);
        } else {
          // Content that is not the expected type for its qualifier id is dumped as nested lines,
          // three levels in.
          AppendDumpLines(content.whole, 3, lines);
        }
      }
    }
    policy.expectEnd();
  }
  return Join(lines, u"\r\n");
}

}  // namespace

Text FormatCertificatePolicies(ByteView value) { return formatPolicies(value, u"Certificate Policy:"); }

Text FormatApplicationPolicies(ByteView value) { return formatPolicies(value, u"Application Certificate Policy:"); }

}  // namespace asn
