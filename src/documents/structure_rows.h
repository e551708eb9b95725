#pragma once
// The rows of the structure tab: one per element, nested as the elements are,
// each with its tag, its place (offset, header length, length) and its value;
// the element at which the parser stopped carries its complaint.

#include "documents/row_model.h"
#include "documents/structure.h"

namespace zentrova {

namespace row_color {
inline constexpr TColor kStructure = 0xF4F4F4;
inline constexpr TColor kStructureError = 0xE0E0FF;
}  // namespace row_color

// Bytes of one value shown; a longer value shows its start and its size.
inline constexpr size_t kMaxStructureValueBytes = 256;

void BuildStructureRows(RowList& rows, const TStructure& structure);

}  // namespace zentrova
