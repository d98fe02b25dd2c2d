#include "engine/core/sprite.h"

#include <atomic>
#include <utility>

namespace engine {

std::shared_ptr<Texture> Texture::Create(int width, int height, std::vector<std::uint8_t> rgba,
                                         std::string name) {
  static std::atomic<std::uint64_t> nextId{1};
  auto t = std::make_shared<Texture>();
  t->width = width;
  t->height = height;
  t->rgba = std::move(rgba);
  t->name = std::move(name);
  t->id = nextId++;
  return t;
}

std::shared_ptr<const Sprite> Sprite::FromTexture(std::shared_ptr<const Texture> texture,
                                                  std::string name) {
  auto s = std::make_shared<Sprite>();
  s->region = {0.f, 0.f, static_cast<float>(texture->width), static_cast<float>(texture->height)};
  s->name = name.empty() ? texture->name : std::move(name);
  s->texture = std::move(texture);
  return s;
}

}  // namespace engine
