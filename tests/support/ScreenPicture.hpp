#pragma once
// A screenshot (PNG) decoded to RGB rows, top row first, for window tests
// that look at what the game drew.
#include <cstddef>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> px;

  // Empty (0 x 0) when the file cannot be read as a picture.
  static Picture Load(const std::string& path) {
    Picture p;
    int channels = 0;
    if (unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 3)) {
      p.px.assign(data, data + static_cast<size_t>(p.width) * p.height * 3);
      stbi_image_free(data);
    }
    return p;
  }
  // The red, green and blue of pixel (x, y).
  const unsigned char* At(int x, int y) const { return px.data() + (static_cast<size_t>(y) * width + x) * 3; }
};
