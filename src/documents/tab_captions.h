#pragma once
// The tabs of a set of documents: how many of each kind, each tab's caption and
// its colour, for the window's tab strip and for the dump alike.

#include <string>

#include "documents/document_on_tab.h"

namespace zentrova {

std::wstring documentTabCaption(const TDocuments& documents, int32_t TabIndex);
TColor documentTabColor(const TDocuments& documents, int32_t TabIndex);

}  // namespace zentrova
