#pragma once
#include <cstdint>
#include <vector>

namespace pm::testing {

// Pictures made on the spot for decoder and download tests.

// A smooth colour pattern with an alpha ramp, so that rows and channels cannot be swapped unseen.
std::vector<std::uint8_t> PatternRgba(int width, int height);
// Grey 8-bit, or RGBA 8-bit, as PNG.
std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba);
std::vector<std::uint8_t> EncodeGreyPng(int width, int height, const std::vector<std::uint8_t>& grey);
std::vector<std::uint8_t> EncodeJpeg(int width, int height, const std::vector<std::uint8_t>& rgba,
                                     bool progressive = false);
// The same PNG with the header claiming another size (checksum fixed, so only the size is wrong).
std::vector<std::uint8_t> WithPngSize(std::vector<std::uint8_t> png, std::uint32_t width,
                                      std::uint32_t height);

}  // namespace pm::testing
