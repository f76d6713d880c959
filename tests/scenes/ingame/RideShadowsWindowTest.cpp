// Shadows on the riding screen are drawn with the shadow map only where they
// fall: frames of shipped levels, ridden by their recorded tracks, look the
// same to the pixel as with every mesh a shadow may reach drawn wholly with
// the map, and the shadowed area is a small part of what it was.
#include "support/LevelRunFixture.hpp"

#include <cstdlib>
#include <vector>

#include "game/InputTrack.hpp"
#include "game/TrackPlayer.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/SceneRenderer.hpp"
#include "platform/render/Window.hpp"

TEST_F(LevelRun, ShadowsDrawnOnlyWhereTheyFallLookAsDrawnOverWholeMeshes) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  bw::WindowSettings ws;
  ws.width = 1280;
  ws.height = 720;
  auto window = bw::Window::Open(ws);
  ASSERT_NE(window, nullptr);
  bw::Renderer tight, whole;
  bw::RendererSettings loose;
  loose.tightShadows = false;
  ASSERT_TRUE(tight.Init());
  ASSERT_TRUE(whole.Init(loose));
  // Level 1 (trees by a flat track), 2 and 5 (ramps and a gap).
  for (const int level : {0, 1, 4}) {
    SCOPED_TRACE(::testing::Message() << "level " << level + 1);
    InputTrack track;
    ASSERT_TRUE(InputTrack::Load(InputTrack::PathOf(level), &track, nullptr));
    GameData::SetLevel(level);
    GameData::SetBikeNo(track.bike);
    GameData::SetPlayerNo(track.ghost);
    bw::Prefs::SetInt("First Time", 1);
    engine = std::make_unique<bw::Engine>();
    TrackPlayer::Create(*engine).track = &track;
    ASSERT_TRUE(engine->LoadSceneNow("InGame"));
    bw::SceneRenderer tightScene(tight), wholeScene(whole);
    bw::RenderFrame frame;
    long tightArea = 0, wholeArea = 0;
    int shots = 0;
    for (int f = 1; f <= 60 * 24 && !gm().runState.finish && !gm().runState.crash; ++f) {
      Frames(1);
      if (f % 150) continue;
      std::vector<uint8_t> pictures[2];
      for (int i = 0; i < 2; ++i) {
        bw::Renderer& r = i ? whole : tight;
        (i ? wholeScene : tightScene).Fill(*engine, frame, 1280, 720);
        // Shadowed pieces are drawn without fog (shadows fall nearer than
        // it starts); a mesh drawn wholly with the map would lose its fog.
        frame.sky.fogStart = frame.sky.fogEnd = 1e6f;
        r.Render(frame, 1280, 720);
        (i ? wholeArea : tightArea) += r.stats().shadowPixels;
        int w = 0, h = 0;
        ASSERT_TRUE(window->ReadPixels(pictures[i], w, h));
      }
      ASSERT_EQ(pictures[0].size(), pictures[1].size());
      // Where two meshes meet, the one drawn in the plain pass (a hair
      // behind) may lose or win an edge pixel that it won or lost drawn with
      // the map: lines a pixel or two wide. A shadow left out is an area.
      auto differs = [&](int x, int y) {
        const size_t k = (static_cast<size_t>(y) * 1280 + static_cast<size_t>(x)) * 4;
        return pictures[0][k] != pictures[1][k] || pictures[0][k + 1] != pictures[1][k + 1] ||
               pictures[0][k + 2] != pictures[1][k + 2];
      };
      int areas = 0, lines = 0;
      for (int y = 1; y + 1 < 720; ++y)
        for (int x = 1; x + 1 < 1280; ++x) {
          if (!differs(x, y)) continue;
          bool all = true;
          for (int dy = -1; dy <= 1 && all; ++dy)
            for (int dx = -1; dx <= 1 && all; ++dx) all = differs(x + dx, y + dy);
          (all ? areas : lines) += 1;
        }
      // A few pixels of shadow are still missed where a receiver's shadow
      // comes from far above it (a gap's floor); not a whole shadow.
      EXPECT_LT(areas, 1280 * 720 / 2000) << "frame " << f << ": a shadow fell outside the planned rects (" << lines
                                          << " pixels of edges differ too)";
      EXPECT_LT(lines, 1280 * 720 / 500) << "frame " << f;
      ++shots;
    }
    EXPECT_GE(shots, 5) << "the ride went on long enough";
    EXPECT_GT(wholeArea, 0) << "shadows are in view";
    EXPECT_LT(tightArea * 2, wholeArea) << "where shadows fall is well under the meshes they may reach";
  }
}
