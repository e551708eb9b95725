#pragma once
// Text without the blanks, tabs and line breaks at its ends: every character
// up to U+0020 counts as one, so a line read with its carriage return, or a
// list typed with tabs, trims like one typed with spaces. The one trim, for
// every character type. The answer is a view into the text given: a string
// that is wanted for longer is made from it at once.

#include <string_view>

namespace asn {

namespace trim_detail {

template <typename Char>
constexpr std::basic_string_view<Char> right(std::basic_string_view<Char> text) {
  while (!text.empty() && static_cast<char32_t>(text.back()) <= U' ') text.remove_suffix(1);
  return text;
}

template <typename Char>
constexpr std::basic_string_view<Char> both(std::basic_string_view<Char> text) {
  while (!text.empty() && static_cast<char32_t>(text.front()) <= U' ') text.remove_prefix(1);
  return right(text);
}

}  // namespace trim_detail

constexpr std::string_view trimmed(std::string_view text) { return trim_detail::both(text); }
constexpr std::wstring_view trimmed(std::wstring_view text) { return trim_detail::both(text); }
constexpr std::u16string_view trimmed(std::u16string_view text) { return trim_detail::both(text); }
constexpr std::string_view trimmedRight(std::string_view text) { return trim_detail::right(text); }
constexpr std::wstring_view trimmedRight(std::wstring_view text) { return trim_detail::right(text); }
constexpr std::u16string_view trimmedRight(std::u16string_view text) { return trim_detail::right(text); }

}  // namespace asn
