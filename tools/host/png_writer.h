#pragma once
// A minimal PNG encoder (stored deflate blocks): screenshots without a library.

#include <cstdint>
#include <string>
#include <vector>

// rgb: width * height * 3 bytes, rows top to bottom. Returns false when the
// file cannot be written.
bool writePng(const std::wstring& path, int width, int height, const std::vector<uint8_t>& rgb);
