#pragma once
// A PNG screenshot decoded to RGB rows, top row first, for window tests
// that look at what the game drew.
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

struct Rgb {
  int r = 0, g = 0, b = 0;
  int operator[](int k) const { return k == 0 ? r : k == 1 ? g : b; }
};

struct Picture {
  int width = 0, height = 0;  // 0 when the file did not decode
  std::vector<unsigned char> px;

  static Picture Load(const std::string& path) {
    Picture p;
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 3);
    if (data) {
      p.px.assign(data, data + static_cast<size_t>(p.width) * p.height * 3);
      stbi_image_free(data);
    } else {
      p.width = p.height = 0;
    }
    return p;
  }
  Rgb At(int x, int y) const {
    const unsigned char* q = px.data() + (static_cast<size_t>(y) * width + x) * 3;
    return {q[0], q[1], q[2]};
  }
};
