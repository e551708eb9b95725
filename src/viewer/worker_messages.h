#pragma once
// The messages the workers post to the viewer window when their result is
// ready; the window takes the result from the document's own hand-over.

#include <windows.h>

namespace zentrova {

inline constexpr UINT WM_CERT_VALIDATED = WM_USER + 1;
inline constexpr UINT WM_WINTRUST_CHECKED = WM_USER + 2;
inline constexpr UINT WM_THUMBPRINTS_COMPUTED = WM_USER + 3;
inline constexpr UINT WM_DETACHED_CHECKED = WM_USER + 4;

}  // namespace zentrova
