#pragma once
// The light's depth map drawn on the CPU, for software rasterisers.
//
// There a render-to-texture pass costs a whole hand-over of work to the
// rasteriser's threads and back, about as much as the rest of a riding
// frame's world, while the casters are a few small meshes. Here they are
// drawn into a 16-bit depth map (the values a GL pass with the same polygon
// offset would write, to a 16-bit depth buffer), and from one call to the
// next only where a caster came, went or moved, so a frame whose bike
// moved redraws and uploads a few thousand texels, not the whole map.
//
// Texel (x, y) covers [x, x + 1) x [y, y + 1) of the light's viewport, rows
// bottom-up as GL's are. The outermost ring of texels stays far, so a
// lookup clamped onto the map's edge reads "lit".
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.hpp"
#include "platform/render/MeshBuilder.hpp"
#include "platform/render/RenderFrame.hpp"

namespace bw {

struct TexelRect {  // [x0, x1) x [y0, y1)
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  int Area() const { return Empty() ? 0 : (x1 - x0) * (y1 - y0); }
};

class ShadowRaster {
 public:
  static constexpr uint16_t kFar = 0xffff;

  explicit ShadowRaster(int size);

  // The geometry of a mesh that may cast (positions and triangles are kept).
  void SetMesh(MeshId id, const MeshData& data);
  void DropMesh(MeshId id);

  struct Caster {
    MeshId mesh = 0;
    Mat4 world;
  };
  // Brings the map to these casters seen by this light (clip space x, y and
  // z in [-1, 1] map onto the whole map and the depth range) and returns the
  // rects whose texels may have changed: the whole map after a change of
  // light, else where casters came, went or moved. Casters of unknown
  // meshes are left out.
  const std::vector<TexelRect>& Update(const Mat4& lightViewProj, std::span<const Caster> casters);
  // The next Update draws the whole map again.
  void Invalidate() { valid_ = false; }

  int size() const { return size_; }
  const uint16_t* texels() const { return depth_.data(); }
  uint16_t At(int x, int y) const { return depth_[static_cast<size_t>(y) * size_ + x]; }

 private:
  struct CpuMesh {
    std::vector<Vec3> positions;
    std::vector<uint32_t> indices;
  };
  static constexpr size_t kNotPlaced = ~size_t{0};
  struct Placed {
    uint64_t key = 0;  // the mesh and its world matrix
    MeshId mesh = 0;
    Mat4 world;
    TexelRect foot;  // the texels it may write
    size_t first = kNotPlaced;  // in placedVertices_, when placed by this Update
  };
  static uint64_t KeyOf(MeshId mesh, const Mat4& world);
  // Transforms the mesh into texel space (into scratch_) and returns its footprint.
  TexelRect Place(const CpuMesh& m, const Mat4& world);
  void Draw(const CpuMesh& m, const Vec3* texelSpace, const TexelRect& clip);
  void Clear(const TexelRect& r);
  TexelRect Inner() const { return {1, 1, size_ - 1, size_ - 1}; }

  int size_;
  std::vector<uint16_t> depth_;
  std::unordered_map<MeshId, CpuMesh> meshes_;
  std::vector<Placed> placed_, next_;  // by key: what the map holds, what it will
  std::vector<TexelRect> dirty_;
  std::vector<Vec3> scratch_;
  std::vector<Vec3> placedVertices_;  // of the meshes that came or moved, as Place left them
  Mat4 light_;
  bool valid_ = false;
};

}  // namespace bw
