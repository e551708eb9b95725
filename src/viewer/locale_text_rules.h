#pragma once
// The search's text rules by the user's locale: its upper-casing and its idea
// of a letter or digit.

#include "documents/text_search.h"

namespace zentrova {

const TextRules& UserLocaleTextRules();

}  // namespace zentrova
