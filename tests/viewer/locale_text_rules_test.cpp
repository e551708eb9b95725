#include "viewer/locale_text_rules.h"

#include <gtest/gtest.h>

using namespace zentrova;

TEST(LocaleTextRules, UpperCasesBeyondAsciiAndKnowsLettersAndDigits) {
  const TextRules& rules = UserLocaleTextRules();
  std::wstring upper;
  rules.UpperCase(L"stra\u00DFe \u00E4\u00F6\u00FC \u0436 ab12", upper);
  EXPECT_EQ(upper, L"STRA\u00DFE \u00C4\u00D6\u00DC \u0416 AB12");  // one unit for one: the length stays
  rules.UpperCase(L"", upper);
  EXPECT_EQ(upper, L"");
  for (wchar_t c : std::wstring(L"aZ09\u00E9\u0436\u0663")) EXPECT_TRUE(rules.IsLetterOrDigit(c)) << int(c);
  for (wchar_t c : std::wstring(L" -.,:=()[]\t")) EXPECT_FALSE(rules.IsLetterOrDigit(c)) << int(c);

  // Whole words by these rules: a Cyrillic letter beside the hit is a letter.
  const SearchPattern pattern(L"ca", {.WholeWord = true}, rules);
  EXPECT_FALSE(pattern.Matches(L"\u0436CA"));
  EXPECT_TRUE(pattern.Matches(L"Test-CA."));
}
