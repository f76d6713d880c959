#pragma once
// The house-ad picture folder on the loopback interface: generated JPEGs for
// the names a test serves, 404 for every other name, and a record of every
// GET in arrival order with how many picture requests were in flight when
// it arrived.
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/image/Jpeg.hpp"
#include "support/LoopbackServer.hpp"

class PictureServer {
 public:
  static constexpr const char* kFolder = "/mobilegames/datagames/imgads/";

  struct Arrival {
    std::string name;  // the picture name after the folder
    std::vector<std::string> alsoInFlight;  // other pictures being answered when it arrived
  };

  // A solid picture of `w` x `h` in the colour (r, g, b).
  static std::string Jpeg(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    bw::Texture t;
    t.width = w;
    t.height = h;
    t.rgba.resize(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < t.rgba.size(); i += 4) {
      t.rgba[i] = r;
      t.rgba[i + 1] = g;
      t.rgba[i + 2] = b;
      t.rgba[i + 3] = 255;
    }
    return bw::Jpeg::Encode(t, 95);
  }

  // Serves `name` with these bytes; a delay keeps the answer in flight a while.
  void Serve(const std::string& name, std::string bytes, int delayMs = 0) {
    std::lock_guard lock(mutex_);
    files_[name] = {std::move(bytes), delayMs};
  }
  void ServePicture(const std::string& name, int delayMs = 0, uint8_t r = 40, uint8_t g = 120, uint8_t b = 200) {
    Serve(name, Jpeg(64, 32, r, g, b), delayMs);
  }
  // A promotion poster of `w` x `h`: the colour fading darker downwards, a
  // light band across its middle third. Its centre is the colour at 80 %.
  static std::string Poster(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    bw::Texture t;
    t.width = w;
    t.height = h;
    t.rgba.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        float k = 1.f - 0.4f * y / (h - 1);
        bool band = y > h / 3 && y < h / 3 + h / 10 && (x < w * 2 / 5 || x > w * 3 / 5);
        uint8_t* p = &t.rgba[(static_cast<size_t>(y) * w + x) * 4];
        p[0] = band ? 245 : static_cast<uint8_t>(r * k);
        p[1] = band ? 245 : static_cast<uint8_t>(g * k);
        p[2] = band ? 240 : static_cast<uint8_t>(b * k);
        p[3] = 255;
      }
    return bw::Jpeg::Encode(t, 92);
  }

  // Any other route: `path` answers GET and POST with this text.
  void AnswerText(const std::string& path, const std::string& text) { server_.Answer(path, 200, text); }

  void Start() {
    server_.routes().Get(std::string(kFolder) + R"((.*))", [this](const httplib::Request& req, httplib::Response& res) {
      std::string name = req.matches[1];
      File f;
      bool found = false;
      {
        std::lock_guard lock(mutex_);
        arrivals_.push_back({name, active_});
        active_.push_back(name);
        auto it = files_.find(name);
        if (it != files_.end()) {
          f = it->second;
          found = true;
        }
      }
      if (f.delayMs) std::this_thread::sleep_for(std::chrono::milliseconds(f.delayMs));
      if (found) {
        res.status = 200;
        res.set_content(f.bytes, "image/jpeg");
      } else {
        res.status = 404;
        res.set_content("not found", "text/plain");
      }
      std::lock_guard lock(mutex_);
      for (auto it = active_.begin(); it != active_.end(); ++it)
        if (*it == name) {
          active_.erase(it);
          break;
        }
    });
    server_.Start();
  }

  // The configured picture base address.
  std::string Base() const { return server_.Url(kFolder); }
  std::string Url(const std::string& path) const { return server_.Url(path); }
  std::vector<Arrival> arrivals() const {
    std::lock_guard lock(mutex_);
    return arrivals_;
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const Arrival& a : arrivals()) out.push_back(a.name);
    return out;
  }
  int Count(const std::string& name) const {
    int n = 0;
    for (const Arrival& a : arrivals()) n += a.name == name;
    return n;
  }

 private:
  struct File {
    std::string bytes;
    int delayMs = 0;
  };
  LoopbackServer server_;
  mutable std::mutex mutex_;
  std::map<std::string, File> files_;
  std::vector<Arrival> arrivals_;
  std::vector<std::string> active_;
};
