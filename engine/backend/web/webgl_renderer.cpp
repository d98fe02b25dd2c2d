/*
 * Merges neighbouring quads that share a texture and a clip into one OpenGL ES draw call. Init
 * sets up the program, vertex layout, index buffer and blending once, and Draw relies on that
 * context state staying as it was left. For each visible quad Draw gets a GPU copy of its picture
 * from Use, which uploads it when needed, and appends four vertices to vertices_. Flush draws them
 * with whatever texture and scissor box are set at that moment, so it has to run before either
 * changes. Draw and Use share bound_, the name of the waiting batch's texture, where 0 means none.
 */
#include "engine/backend/web/webgl_renderer.h"

#include <GLES2/gl2.h>
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

// Per vertex: screen position (2), texel position (2), premultiplied tint (4), material (1),
// sampling box in texels (4), texture size (2).
constexpr int kFloatsPerVertex = 15;
// Init fills the index buffer for exactly this many quads, so Draw has to flush at this count. The
// highest index is 4096 * 4 - 1 = 16383; beyond 16384 quads the indices would wrap.
constexpr int kMaxQuadsPerBatch = 4096;  // 16-bit indices
// Checked on every 120th Draw with a strict comparison: a texture last used in frame 1 has age 599
// at frame 600 and stays, then goes at frame 720.
constexpr long kUnusedFrames = 600;

// Screen pixels map to clip space without a flip: on a screen 1280 wide, x = 0 gives -1, 640 gives
// 0 and 1280 gives 1, and y grows upwards likewise.
const char* kVertexShader = R"(
attribute vec2 position;
attribute vec2 texel;
attribute vec4 tint;
attribute float material;
attribute vec4 box;
attribute vec2 size;
uniform vec2 screen;
varying vec2 vTexel;
varying vec4 vTint;
varying float vMaterial;
varying vec4 vBox;
varying vec2 vSize;
void main() {
  gl_Position = vec4(position / screen * 2.0 - 1.0, 0.0, 1.0);
  vTexel = texel;
  vTint = tint;
  vMaterial = material;
  vBox = box;
  vSize = size;
}
)";

// Texel positions are clamped to the centres of the region's edge texels, as the software
// renderer does, then normalised.
const char* kFragmentShader = R"(
precision highp float;
uniform sampler2D picture;
varying vec2 vTexel;
varying vec4 vTint;
varying float vMaterial;
varying vec4 vBox;
varying vec2 vSize;
void main() {
  vec2 p = clamp(vTexel, vBox.xy, vBox.zw) / vSize;
  vec4 c = texture2D(picture, p);
  if (vMaterial < 0.5) {
    gl_FragColor = c * vTint;
  } else if (vMaterial < 1.5) {
    gl_FragColor = vec4(0.0, 0.0, 0.0, c.a * vTint.a);
  } else {
    gl_FragColor = vTint * c.a;
  }
}
)";

// Returns 0 on failure, which is never a valid shader name; the failed shader is already deleted,
// so the caller owns only a non-zero result.
unsigned Compile(unsigned kind, const char* source, std::string& error) {
  const unsigned shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[512] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = std::string("shader: ") + log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// Leaves the new texture bound, so a caller in the middle of a batch has to bind the batch's own
// texture again.
unsigned MakeTexture(int width, int height, const std::uint8_t* rgba) {
  unsigned id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  // The default minifying filter reads mipmaps; with none made here, the texture would be
  // incomplete and sample as black.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Any size: WebGL 1 allows pictures that are not powers of two when they clamp and have no
  // mipmaps.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return id;
}

}  // namespace

// The context that made these names must still be current. Names still 0 are skipped, so an Init
// that stopped halfway is handled too.
WebGlRenderer::~WebGlRenderer() {
  for (auto& [key, t] : textures_) glDeleteTextures(1, &t.id);
  if (white_.id) glDeleteTextures(1, &white_.id);
  if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
  if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
  if (program_) glDeleteProgram(program_);
}

bool WebGlRenderer::Init(std::string& error) {
  const unsigned vs = Compile(GL_VERTEX_SHADER, kVertexShader, error);
  if (!vs) return false;
  const unsigned fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader, error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  const char* names[] = {"position", "texel", "tint", "material", "box", "size"};
  // Locations take effect at link time, so they are bound before it. The attribute loop below uses
  // the same indices and must keep this order.
  for (unsigned i = 0; i < 6; ++i) glBindAttribLocation(program_, i, names[i]);
  glLinkProgram(program_);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    error = "shader program does not link";
    return false;
  }
  glUseProgram(program_);
  screenLocation_ = glGetUniformLocation(program_, "screen");
  glUniform1i(glGetUniformLocation(program_, "picture"), 0);

  glGenBuffers(1, &vertexBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  const int sizes[] = {2, 2, 4, 1, 4, 2};
  int offset = 0;
  // Each pointer remembers the buffer bound now, so Flush can refill it without describing the
  // layout again. The offsets come to 0, 8, 16, 32, 36 and 52 bytes in a stride of 60.
  for (unsigned i = 0; i < 6; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, kFloatsPerVertex * sizeof(float),
                          reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offset)));
    offset += sizes[i] * static_cast<int>(sizeof(float));
  }
  std::vector<std::uint16_t> indices;
  indices.reserve(kMaxQuadsPerBatch * 6);
  // Two triangles share the diagonal from corner 0 to corner 2: quad 1 gives 4, 5, 6, 4, 6, 7. The
  // buffer stays bound afterwards because Flush does not bind it.
  for (int q = 0; q < kMaxQuadsPerBatch; ++q) {
    const auto b = static_cast<std::uint16_t>(q * 4);
    for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<std::uint16_t>(b + k));
  }
  glGenBuffers(1, &indexBuffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)), indices.data(),
               GL_STATIC_DRAW);

  const std::uint8_t white[4] = {255, 255, 255, 255};
  // Kept outside textures_, so FreeUnused never deletes it.
  white_ = {MakeTexture(1, 1, white), 1, 1, 0};
  glEnable(GL_BLEND);
  // Colours arrive already multiplied by alpha: half-transparent red (0.5, 0, 0, 0.5) over white
  // gives (1, 0.5, 0.5).
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  return true;
}

// A copy is looked up by id and replaced when the size differs; the pixels themselves are not
// compared. The returned reference survives later insertions, as unordered_map does not move its
// elements.
const WebGlRenderer::GpuTexture& WebGlRenderer::Use(const Texture* texture) {
  if (!texture || texture->width <= 0 || texture->height <= 0) return white_;
  auto it = textures_.find(texture->id);
  if (it == textures_.end() || it->second.width != texture->width ||
      it->second.height != texture->height) {
    const std::vector<std::uint8_t>& src = texture->Pixels();
    std::vector<std::uint8_t> premultiplied(src.size());
    for (std::size_t i = 0; i + 3 < src.size(); i += 4) {
      const int a = src[i + 3];
      // Rounds to the nearest value: 201 at alpha 128 is 100.89 and becomes 101. Multiplying
      // before the upload keeps the colour of transparent texels out of the linear filter.
      for (int k = 0; k < 3; ++k)
        premultiplied[i + k] = static_cast<std::uint8_t>((src[i + k] * a + 127) / 255);
      premultiplied[i + 3] = static_cast<std::uint8_t>(a);
    }
    texture->DropPixels();  // the GPU holds the copy now
    if (it != textures_.end()) {
      // The batched quads may still sample the old copy: they are drawn before it goes.
      if (it->second.id == bound_) {
        Flush();
        // No texture has the name 0, so Draw sees a change after this call and binds the new copy.
        bound_ = 0;
      }
      glDeleteTextures(1, &it->second.id);
    }
    GpuTexture gpu{MakeTexture(texture->width, texture->height, premultiplied.data()),
                   texture->width, texture->height, frame_};
    // The upload bound the new texture; the batch waiting to be drawn gets its own back.
    glBindTexture(GL_TEXTURE_2D, bound_);
    it = textures_.insert_or_assign(texture->id, gpu).first;
  }
  it->second.lastUsed = frame_;
  return it->second;
}

// Also called with nothing waiting, as for the first quad of a frame. It leaves bound_ and the
// scissor box alone; the caller changes those afterwards.
void WebGlRenderer::Flush() {
  if (vertices_.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)),
               vertices_.data(), GL_STREAM_DRAW);
  const auto quads = static_cast<GLsizei>(vertices_.size() / (kFloatsPerVertex * 4));
  glDrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_SHORT, nullptr);
  vertices_.clear();
}

void WebGlRenderer::Draw(const DrawList& list) {
  ++frame_;
  glViewport(0, 0, list.width, list.height);
  // The scissor box limits glClear too, and the previous frame may have ended with one set.
  glDisable(GL_SCISSOR_TEST);
  const Color& k = list.clear;
  glClearColor(k.r * k.a, k.g * k.a, k.b * k.a, k.a);
  glClear(GL_COLOR_BUFFER_BIT);
  glUseProgram(program_);
  glUniform2f(screenLocation_, static_cast<float>(list.width), static_cast<float>(list.height));
  glActiveTexture(GL_TEXTURE0);

  // Makes the first quad drawn start a new batch, which sets its texture and scissor state.
  bound_ = 0;
  glBindTexture(GL_TEXTURE_2D, 0);
  bool batchClipped = false;
  Rect batchClip;
  for (const DrawQuad& q : list.quads) {
    // With premultiplied output such a quad adds nothing. Skipping it before Use means it neither
    // uploads its picture nor keeps it from being freed.
    if (q.tint.a <= 0.f) continue;
    const GpuTexture& t = Use(q.texture);
    const bool sameClip =
        batchClipped == q.clipped &&
        (!q.clipped || (batchClip.x == q.clip.x && batchClip.y == q.clip.y &&
                        batchClip.width == q.clip.width && batchClip.height == q.clip.height));
    if (t.id != bound_ || !sameClip ||
        vertices_.size() >= static_cast<std::size_t>(kMaxQuadsPerBatch) * 4 * kFloatsPerVertex) {
      // The batch so far is drawn with its own texture and clip before either changes.
      Flush();
      bound_ = t.id;
      glBindTexture(GL_TEXTURE_2D, t.id);
      if (q.clipped) {
        glEnable(GL_SCISSOR_TEST);
        // Pixels whose centres lie inside the clip, like the software renderer.
        const int x0 = static_cast<int>(std::ceil(q.clip.x - 0.5f));
        const int y0 = static_cast<int>(std::ceil(q.clip.y - 0.5f));
        // A clip from 10.3 with width 5 gives x0 = 10 and x1 = 15, so columns 10 to 14 are drawn;
        // the centre of column 15, at 15.5, lies beyond 15.3.
        const int x1 = static_cast<int>(std::floor(q.clip.x + q.clip.width - 0.5f)) + 1;
        const int y1 = static_cast<int>(std::floor(q.clip.y + q.clip.height - 0.5f)) + 1;
        // GL rejects a negative size and would keep the previous box; a size of 0 draws nothing.
        glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
      } else {
        glDisable(GL_SCISSOR_TEST);
      }
      batchClipped = q.clipped;
      batchClip = q.clip;
    }
    const bool flat = q.texture == nullptr || t.id == white_.id;
    // Texel positions of the corners bottom-left, top-left, top-right, bottom-right; t = 0 is
    // the region's bottom edge, rows count from the top.
    Rect uv = flat ? Rect{0.5f, 0.5f, 0.f, 0.f} : q.uv;
    // The region is cut to the picture, and the vertices carry it shrunk by half a texel: x = 10
    // with width 16 samples between 10.5 and 25.5. The upper clamps start at rx0 and ry0, so their
    // limits are never reversed.
    const float rx0 = flat ? 0.f : std::clamp(uv.x, 0.f, static_cast<float>(t.width));
    const float ry0 = flat ? 0.f : std::clamp(uv.y, 0.f, static_cast<float>(t.height));
    const float rx1 = flat ? 1.f : std::clamp(uv.x + uv.width, rx0, static_cast<float>(t.width));
    const float ry1 = flat ? 1.f : std::clamp(uv.y + uv.height, ry0, static_cast<float>(t.height));
    // Below one texel the shrunken box would have its minimum above its maximum, for which GLSL
    // leaves clamp undefined.
    if (!flat && (rx1 - rx0 < 1.f || ry1 - ry0 < 1.f)) continue;
    // These stay uncut, so a region reaching past the picture keeps its scale and repeats the edge
    // texels there.
    const float texels[4][2] = {{uv.x, uv.y + uv.height},
                                {uv.x, uv.y},
                                {uv.x + uv.width, uv.y},
                                {uv.x + uv.width, uv.y + uv.height}};
    const float a = std::clamp(q.tint.a, 0.f, 1.f);
    const float tint[4] = {std::clamp(q.tint.r, 0.f, 1.f) * a, std::clamp(q.tint.g, 0.f, 1.f) * a,
                           std::clamp(q.tint.b, 0.f, 1.f) * a, a};
    // Attributes are floats here, so the shader splits the number at 0.5 and 1.5. All four corners
    // carry the same value, which interpolation leaves unchanged.
    const float material = static_cast<float>(q.material);
    for (int c = 0; c < 4; ++c) {
      const float v[kFloatsPerVertex] = {q.corners[c].x,
                                         q.corners[c].y,
                                         texels[c][0],
                                         texels[c][1],
                                         tint[0],
                                         tint[1],
                                         tint[2],
                                         tint[3],
                                         material,
                                         rx0 + 0.5f,
                                         ry0 + 0.5f,
                                         rx1 - 0.5f,
                                         ry1 - 0.5f,
                                         static_cast<float>(t.width),
                                         static_cast<float>(t.height)};
      vertices_.insert(vertices_.end(), v, v + kFloatsPerVertex);
    }
  }
  // The last batch has no following quad to push it out.
  Flush();
  if (frame_ % 120 == 0) FreeUnused();
}

// Textures drawn in this frame have age 0 and stay. A freed one is read through Pixels() and
// uploaded again at its next use.
void WebGlRenderer::FreeUnused() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (frame_ - it->second.lastUsed > kUnusedFrames) {
      glDeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
