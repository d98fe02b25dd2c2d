// WebGlRenderer: draws the engine's draw list with WebGL, the same picture SoftwareRenderer makes.
//
// Textures are uploaded once, premultiplied, and sampled linearly with the sampling point clamped
// to the sprite's region (so atlas neighbours never bleed in); output is premultiplied "over".
// Materials and tints travel with the vertices, so a run of quads on one texture and one clip
// rectangle is one draw call: a batch is drawn before the bound texture or the clip changes, and
// uploading a new picture leaves the batch's texture bound. Textures unused for 600 drawn frames
// are freed.
#pragma once

#include "engine/render/draw_list.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class WebGlRenderer {
 public:
  WebGlRenderer() = default;
  ~WebGlRenderer();
  WebGlRenderer(const WebGlRenderer&) = delete;
  WebGlRenderer& operator=(const WebGlRenderer&) = delete;

  /// Needs a current WebGL context. False with `error` set when the shaders do not build.
  bool Init(std::string& error);
  /// Draws `list` into the current context's default framebuffer of list.width x list.height.
  void Draw(const DrawList& list);
  /// Textures held on the GPU right now.
  std::size_t TextureCount() const { return textures_.size(); }

 private:
  struct GpuTexture {
    unsigned id = 0;
    int width = 0, height = 0;
    long lastUsed = 0;
  };
  const GpuTexture& Use(const Texture* texture);
  void Flush();
  void FreeUnused();

  unsigned program_ = 0;
  unsigned vertexBuffer_ = 0;
  unsigned indexBuffer_ = 0;
  int screenLocation_ = -1;
  std::unordered_map<std::uint64_t, GpuTexture> textures_;
  GpuTexture white_;             // flat quads sample this 1x1 picture
  std::vector<float> vertices_;  // the batch: quads waiting to be drawn with bound_
  unsigned bound_ = 0;           // the texture the batch samples
  long frame_ = 0;
};

}  // namespace engine
