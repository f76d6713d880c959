// Pictures from the network: what the decoder accepts and refuses (one log
// line each), the sprite made of a picture, and downloads that never hold a
// frame.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "houseads/PictureServer.hpp"
#include "platform/core/Engine.hpp"
#include "platform/device/Log.hpp"
#include "platform/image/Jpeg.hpp"
#include "platform/image/Picture.hpp"
#include "platform/net/Http.hpp"
#include "platform/ui/Sprite.hpp"

namespace {

// Counts log lines at Warning level from the mark on; lines of other levels are ignored.
int WarningsSince(int mark) {
  int n = 0;
  for (const bw::LogLine& l : bw::Log::Since(mark)) n += l.level == bw::LogLevel::Warning;
  return n;
}

std::string LastLine() {
  auto lines = bw::Log::Since(0);
  return lines.empty() ? "" : lines.back().text;
}

// The echo switch belongs to the whole process and outlives a test, so it is turned back on at the
// end.
struct Quiet : ::testing::Test {
  void SetUp() override { bw::Log::SetEcho(false); }
  void TearDown() override { bw::Log::SetEcho(true); }
};

}  // namespace

TEST_F(Quiet, AWholePictureDecodesToItsSizeAndColour) {
  std::string bytes = PictureServer::Jpeg(96, 40, 200, 30, 60);
  int w = 0, h = 0;
  ASSERT_TRUE(bw::Jpeg::ReadSize(bytes, w, h));
  EXPECT_EQ(w, 96);
  EXPECT_EQ(h, 40);
  int mark = bw::Log::Count();
  auto tex = bw::Jpeg::Decode(bytes, "a.jpg");
  ASSERT_NE(tex, nullptr);
  EXPECT_EQ(tex->width, 96);
  EXPECT_EQ(tex->height, 40);
  ASSERT_EQ(tex->rgba.size(), 96u * 40 * 4);
  // The pixel in row 20, column 48 of a 96 x 40 picture: (20 * 96 + 48) * 4 = byte 7872.
  const uint8_t* mid = &tex->rgba[(20 * 96 + 48) * 4];
  // JPEG is lossy, so the colours may be off by a few steps. Alpha is not stored in the file and
  // must be exactly 255.
  EXPECT_NEAR(mid[0], 200, 4);
  EXPECT_NEAR(mid[1], 30, 4);
  EXPECT_NEAR(mid[2], 60, 4);
  EXPECT_EQ(mid[3], 255);
  EXPECT_EQ(WarningsSince(mark), 0);
}

// Every case is decoded under the same address and must give null and exactly one warning. Where
// the expected text is "cut.jpg" the line has to name the address; the other cases look for the
// reason.
TEST_F(Quiet, BadBytesGiveNoTextureAndOneLineNamingTheAddress) {
  std::string good = PictureServer::Jpeg(64, 64, 10, 200, 10);
  std::string huge = PictureServer::Jpeg(300, 20, 1, 2, 3);
  bw::PictureLimits small;
  small.maxSide = 256;
  bw::PictureLimits few;
  // One byte below the real size, so a sound picture is refused for its length alone.
  few.maxBytes = good.size() - 1;
  std::string corrupt = good;
  // A marker where the entropy-coded data should go on.
  size_t scan = good.find("\xFF\xDA") + 14;
  // Inside compressed data an FF byte must be followed by 00. FF D3 is a restart marker, so the
  // data breaks off there.
  corrupt[scan + 2] = static_cast<char>(0xFF);
  corrupt[scan + 3] = static_cast<char>(0xD3);
  struct Case {
    const char* what;
    std::string bytes;
    bw::PictureLimits limits;
    const char* says;
  } cases[] = {
      {"cut short", good.substr(0, good.size() / 2), {}, "cut.jpg"},
      {"cut in the header", good.substr(0, 40), {}, "cut.jpg"},
      {"an HTML error page", "<html><body>404</body></html>", {}, "not a JPEG"},
      {"empty", "", {}, "not a JPEG"},
      {"only the start marker", std::string("\xFF\xD8\xFF", 3), {}, "not a JPEG"},
      {"corrupt entropy data", corrupt, {}, "cut.jpg"},
      {"wider than the limit", huge, small, "declared size 300x20"},
      {"more bytes than the limit", good, few, "bytes is over the limit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int mark = bw::Log::Count();
    EXPECT_EQ(bw::Jpeg::Decode(c.bytes, "http://pics/cut.jpg", c.limits), nullptr);
    EXPECT_EQ(WarningsSince(mark), 1);
    EXPECT_NE(LastLine().find(c.says), std::string::npos) << LastLine();
  }
}

// The pivot is a fraction of the size and not a pixel position: 0.5 and 0.5 put it at (15, 5) in
// this 30 x 10 picture. A null texture and one without pixels both give no sprite.
TEST(Sprite, CoversTheWholePictureAroundItsCentre) {
  auto tex = std::make_shared<bw::Texture>();
  tex->width = 30;
  tex->height = 10;
  tex->rgba.assign(30 * 10 * 4, 0);
  auto s = bw::Sprite::Whole(tex);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->texture, tex);
  EXPECT_EQ(s->x, 0);
  EXPECT_EQ(s->y, 0);
  EXPECT_EQ(s->width, 30);
  EXPECT_EQ(s->height, 10);
  EXPECT_EQ(s->pivotX, 0.5f);
  EXPECT_EQ(s->pivotY, 0.5f);
  EXPECT_EQ(bw::Sprite::Whole(nullptr), nullptr);
  EXPECT_EQ(bw::Sprite::Whole(std::make_shared<bw::Texture>()), nullptr);
}

namespace {

// text.jpg arrives with status 200 but is no picture, and slow.jpg holds its answer for 400 ms.
// The server starts after they are in place.
struct Downloads : Quiet {
  PictureServer pictures;
  bw::Engine engine;
  void SetUp() override {
    Quiet::SetUp();
    pictures.ServePicture("ok.jpg");
    pictures.Serve("text.jpg", "hello");
    pictures.ServePicture("slow.jpg", 400);
    pictures.Start();
  }
  // Requests still open are pumped to their end while the server member is alive, so none reaches
  // into the next test. The pass limit keeps a stuck request from hanging the run.
  void TearDown() override {
    for (int i = 0; i < 3000 && bw::Http::Pending() > 0; ++i) {
      bw::Http::Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Quiet::TearDown();
  }
  // The short sleep gives the server real time between frames. 5000 rounds are at least 2.5 s,
  // well above the 400 ms of the slowest picture, and a picture that does not come gives false
  // instead of an endless loop.
  bool Frames(const bw::PictureHandle& p) {
    for (int i = 0; i < 5000 && !p->isDone(); ++i) {
      engine.Step(1);
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return p->isDone();
  }
};

}  // namespace

TEST_F(Downloads, APictureArrivesAndEveryFailureEndsWithoutOne) {
  auto ok = bw::Picture::Get(pictures.Base() + "ok.jpg");
  auto missing = bw::Picture::Get(pictures.Base() + "missing.jpg");
  auto text = bw::Picture::Get(pictures.Base() + "text.jpg");
  EXPECT_FALSE(ok->isDone());  // never before a frame delivers it
  // Stepping for one picture moves the others along too, so the later calls may find theirs
  // already done.
  ASSERT_TRUE(Frames(ok) && Frames(missing) && Frames(text));
  ASSERT_TRUE(ok->ok());
  EXPECT_EQ(ok->texture()->width, 64);
  EXPECT_FALSE(missing->ok());
  EXPECT_EQ(missing->error(), "HTTP 404");
  EXPECT_FALSE(text->ok());
  EXPECT_EQ(text->texture(), nullptr);
}

TEST_F(Downloads, ASlowPictureLetsFramesGoOn) {
  auto slow = bw::Picture::Get(pictures.Base() + "slow.jpg");
  uint64_t before = engine.frameCount();
  // Frames keep coming while the server sits on the answer.
  for (int i = 0; i < 30; ++i) engine.Step(1);
  EXPECT_EQ(engine.frameCount(), before + 30);
  // Relies on the 30 frames above taking less real time than the server's 400 ms delay.
  EXPECT_FALSE(slow->isDone());
  ASSERT_TRUE(Frames(slow));
  EXPECT_TRUE(slow->ok());
}

// The 33 x 17 picture does not fill whole 8 x 8 blocks, so the decoder has to cut the padding off
// to report that size.
TEST_F(Quiet, TheDecodersSeedPicturesDecodeOrAreRefusedAsTheirNamesSay) {
  struct Case {
    const char* file;
    int width, height;  // 0: refused
  } cases[] = {
      {"baseline-16x16.jpg", 16, 16},   {"baseline-odd-33x17.jpg", 33, 17}, {"progressive-24x24.jpg", 24, 24},
      {"gray-20x12.jpg", 20, 12},       {"cut-short.jpg", 0, 0},            {"not-a-jpeg.html", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::ifstream in(std::string(BW_SOURCE_DIR) + "/tests/fuzz/picture/" + c.file, std::ios::binary);
    ASSERT_TRUE(in.good());
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto tex = bw::Jpeg::Decode(bytes, c.file);
    if (c.width == 0) {
      EXPECT_EQ(tex, nullptr);
      continue;
    }
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->width, c.width);
    EXPECT_EQ(tex->height, c.height);
    EXPECT_EQ(tex->rgba[3], 255);  // grey pictures come out opaque RGBA too
  }
}

// The same bytes decode under the default limits, which shows that the refusal comes from the scan
// limit and not from the file.
TEST_F(Quiet, AProgressivePictureWithMoreScansThanAllowedIsRefused) {
  std::ifstream in(std::string(BW_SOURCE_DIR) + "/tests/fuzz/picture/progressive-24x24.jpg", std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  bw::PictureLimits few;
  few.maxScans = 3;
  EXPECT_EQ(bw::Jpeg::Decode(bytes, "p.jpg", few), nullptr);
  EXPECT_NE(LastLine().find("more than 3 scans"), std::string::npos) << LastLine();
  EXPECT_NE(bw::Jpeg::Decode(bytes, "p.jpg"), nullptr);
}
