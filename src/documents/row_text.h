#pragma once
// A row list as plain text: one line per row, indented two spaces per level,
// "Field (description): value", a description on the value side after the
// value, and a multi-line value's continuation lines lined up under its first.
// The dump prints it, the tests compare it, the fuzz target renders it.

#include <string>

#include "documents/row_model.h"

namespace zentrova {

std::wstring RowsToText(const RowList& rows);

}  // namespace zentrova
