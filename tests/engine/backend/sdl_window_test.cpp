// The window backend on SDL's dummy video driver, so no display is needed: the same draw
// list drawn through SDL's software renderer and through the engine's software renderer gives
// the same picture; input, redraw skipping, drawing in part, the background pause and the sound
// device.
#include "tests/common/case_name.h"
#include "tests/common/engine_fixture.h"
#include "tests/engine/backend/disc_picture.h"

#include "engine/audio/audio_mixer.h"
#include "engine/backend/sdl_audio.h"
#include "engine/backend/sdl_backend.h"
#include "engine/render/software_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_fitter.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <thread>

namespace {

using engine::DrawList;
using engine::DrawQuad;
using engine::Material;
using engine::Vec2;

std::shared_ptr<engine::Texture> DiscTexture(int size) {
  return engine::Texture::Create(size, size, testing_support::DiscPixels(size), "disc");
}

// Builds a quad around its centre, turned counter-clockwise by `degrees`. `ax` and `ay` are half
// the width and half the height along the turned axes, so before turning the corners run bottom
// left, top left, top right, bottom right. Without a texture there is no size to fill uv from, so
// it keeps its default.
DrawQuad Quad(const engine::Texture* texture, Vec2 center, Vec2 size, float degrees = 0.f) {
  DrawQuad q;
  q.texture = texture;
  if (texture)
    q.uv = {0.f, 0.f, static_cast<float>(texture->width), static_cast<float>(texture->height)};
  const float r = degrees * engine::kPi / 180.f;
  const Vec2 ax{std::cos(r) * size.x * 0.5f, std::sin(r) * size.x * 0.5f};
  const Vec2 ay{-std::sin(r) * size.y * 0.5f, std::cos(r) * size.y * 0.5f};
  q.corners[0] = center - ax - ay;
  q.corners[1] = center - ax + ay;
  q.corners[2] = center + ax + ay;
  q.corners[3] = center + ax - ay;
  return q;
}

// Tests call Open themselves, so they can change the environment or the window size first, and one
// test opens no window and works on the sound device alone. The canvas is made only when a picture
// is added, which lets a test see a window with nothing to draw.
class SdlWindowTest : public testing_support::EngineTest {
 protected:
  SdlWindowTest() {
    // SDL picks its drivers from these variables when each system starts, so they are in place
    // before a test body can call Open.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  ~SdlWindowTest() override {
    if (backend_) backend_->Close();
  }

  void Open(int width = 320, int height = 240) {
    backend_ = std::make_unique<engine::SdlBackend>(engine::BackendConfig{
        .windowWidth = width, .windowHeight = height, .renderer = "software"});
    std::string error;
    ASSERT_TRUE(backend_->Open(engine_, error)) << error;
  }

  // A 200x200 picture at `center` of the 1920x1080 layout, on a canvas made at the first call.
  engine::Transform& AddPicture(const char* name, Vec2 center) {
    if (!canvas_) {
      canvas_ = &CurrentScene().CreateObject("Canvas");
      canvas_->Add<engine::CanvasFitter>();
      canvas_->Add<engine::Canvas>();
    }
    engine::SceneObject& o = canvas_->CreateChild(name);
    o.GetTransform().SetAnchors({0.f, 0.f}, {0.f, 0.f});
    o.GetTransform().SetSize({200.f, 200.f});
    o.GetTransform().SetAnchoredPosition(center);
    // No sprite is set, yet the image counts as something drawn; the tests of the first shown
    // frame and of skipped frames build on that.
    o.Add<engine::Image>();
    return o.GetTransform();
  }
  static bool Hidden() { return (SDL_GetWindowFlags(Window()) & SDL_WINDOW_HIDDEN) != 0; }
  // The only window: SDL numbers windows from 1 with each start of its video system.
  static SDL_Window* Window() { return SDL_GetWindowFromID(1); }

  // SDL_PushEvent answers 1 when the event is queued, 0 when an event filter drops it and a
  // negative number on error, so only 1 will do.
  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  static SDL_Event OfType(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
  }

  std::unique_ptr<engine::SdlBackend> backend_;
  engine::SceneObject* canvas_ = nullptr;
};

TEST_F(SdlWindowTest, LaysOutForTheDrawableSize) {
  Open(400, 300);
  EXPECT_EQ(engine_.Settings().screenWidth, 400);
  EXPECT_EQ(engine_.Settings().screenHeight, 300);
  EXPECT_EQ(backend_->RendererName(), "software");
  EXPECT_FALSE(backend_->Headless());
}

TEST_F(SdlWindowTest, DrawsTheSamePictureAsTheSoftwareRenderer) {
  Open(320, 240);
  auto disc = DiscTexture(32);
  DrawList list;
  // The list has the window's own size, so nothing is scaled to fit and both renderers work from
  // the same pixel coordinates.
  list.width = engine_.Settings().screenWidth;
  list.height = engine_.Settings().screenHeight;
  list.clear = {0.2f, 0.3f, 0.4f, 1.f};
  DrawQuad flat = Quad(nullptr, {160.f, 120.f}, {300.f, 40.f});
  flat.tint = {1.f, 1.f, 0.f, 0.5f};
  list.quads.push_back(flat);
  list.quads.push_back(Quad(disc.get(), {32.f, 200.f}, {32.f, 32.f}));         // native size
  list.quads.push_back(Quad(disc.get(), {110.f, 190.f}, {64.f, 64.f}));        // scaled up
  list.quads.push_back(Quad(disc.get(), {200.f, 180.f}, {60.f, 40.f}, 30.f));  // rotated
  DrawQuad silhouette = Quad(disc.get(), {280.f, 190.f}, {48.f, 48.f});
  silhouette.material = Material::Silhouette;
  silhouette.tint = {1.f, 0.f, 0.f, 0.5f};  // colour ignored, alpha counts
  list.quads.push_back(silhouette);
  DrawQuad white = Quad(disc.get(), {60.f, 60.f}, {48.f, 48.f});
  white.material = Material::WhiteFill;
  white.tint = {1.f, 0.5f, 0.f, 1.f};
  list.quads.push_back(white);
  DrawQuad clipped = Quad(disc.get(), {160.f, 60.f}, {64.f, 64.f}, -15.f);
  clipped.clipped = true;
  // Turned by 15 degrees, the quad reaches 32 * (cos 15 + sin 15), about 39 pixels, from its
  // centre and spans roughly x 121..199. The clip keeps x 140..180, so both sides are cut.
  clipped.clip = {140.f, 30.f, 40.f, 70.f};
  list.quads.push_back(clipped);
  DrawQuad region = Quad(disc.get(), {260.f, 60.f}, {48.f, 48.f});
  // uv counts texels from the picture's top-left corner, so y 16 starts the lower half of the 32
  // rows.
  region.uv = {0.f, 16.f, 16.f, 16.f};  // the bottom-left quarter of the picture
  list.quads.push_back(region);

  std::vector<std::uint8_t> window;
  int w = 0, h = 0;
  ASSERT_TRUE(backend_->Capture(list, window, w, h));
  ASSERT_EQ(w, list.width);
  ASSERT_EQ(h, list.height);
  engine::SoftwareRenderer software(1);
  const engine::RgbaImage reference = software.Render(list);
  ASSERT_EQ(reference.rgba.size(), window.size());
  // Setting PZ_DUMP to a path prefix saves both pictures for comparing by eye: the prefix out
  // gives out-reference.png and out-window.png.
  if (const char* dump = std::getenv("PZ_DUMP")) {
    engine::WritePng(reference, std::string(dump) + "-reference.png");
    engine::WritePng({w, h, window}, std::string(dump) + "-window.png");
  }

  // SDL's software renderer samples the nearest texel where ours filters bilinearly, so edges
  // and scaled pictures differ by a little; a wrong orientation, material or clip differs a lot.
  long far = 0;
  // `sum` leads to the average difference over the whole picture, `far` counts pixels with a
  // channel off by more than 48, and `nativeMax` keeps the worst difference inside the unscaled
  // disc picture. The limit of 1% for `far` is 768 of the 320 * 240 = 76800 pixels.
  double sum = 0.0;
  int nativeMax = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
      // The largest of the three colour differences stands for the pixel; alpha is left out. The
      // native-size check below stays two pixels inside the quad, x 18..45 of 16..47, so rounding
      // at its border does not count.
      int worst = 0;
      for (int k = 0; k < 3; ++k)
        worst = std::max(worst, std::abs(int{window[i + k]} - int{reference.rgba[i + k]}));
      sum += worst;
      if (worst > 48) ++far;
      // Rows from the top: the native-size quad covers x 16..47, y 24..55.
      if (x >= 18 && x < 46 && y >= 26 && y < 54) nativeMax = std::max(nativeMax, worst);
    }
  }
  const double pixels = static_cast<double>(w) * h;
  EXPECT_LE(nativeMax, 3) << "a picture at its native size must match almost exactly";
  EXPECT_LT(sum / pixels, 2.0) << "mean channel difference";
  EXPECT_LT(static_cast<double>(far) / pixels, 0.01) << far << " pixels differ a lot";
}

TEST_F(SdlWindowTest, PointerEventsReachTheInputQueueInScreenPixels) {
  Open(320, 240);
  SDL_Event down = OfType(SDL_MOUSEBUTTONDOWN);
  down.button.button = SDL_BUTTON_LEFT;
  down.button.x = 10;
  down.button.y = 20;
  Push(down);
  SDL_Event fake = down;  // SDL's mouse copy of a touch: must not arrive
  fake.button.which = SDL_TOUCH_MOUSEID;
  Push(fake);
  SDL_Event finger = OfType(SDL_FINGERDOWN);
  finger.tfinger.fingerId = 3;
  finger.tfinger.x = 0.5f;
  finger.tfinger.y = 0.25f;
  Push(finger);
  ASSERT_TRUE(backend_->PumpEvents(engine_));
  const auto events = engine_.Input().TakeAll();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].device, engine::PointerEvent::Device::Mouse);
  EXPECT_FLOAT_EQ(events[0].position.x, 10.f);
  EXPECT_FLOAT_EQ(events[0].position.y, 220.f);
  EXPECT_EQ(events[1].device, engine::PointerEvent::Device::Touch);
  // The finger gets pointer id 1, not SDL's 3, because touch ids are handed out from 1. Its
  // fractions scale with the window: 0.5 * 320 = 160 and (1 - 0.25) * 240 = 180.
  EXPECT_EQ(events[1].pointerId, 1);
  EXPECT_FLOAT_EQ(events[1].position.x, 160.f);
  EXPECT_FLOAT_EQ(events[1].position.y, 180.f);
}

TEST_F(SdlWindowTest, TheWindowShowsWithItsFirstFrameThatDrawsSomething) {
  Open();
  backend_->Present(engine_);
  EXPECT_EQ(backend_->PresentedFrames(), 0) << "nothing to show yet";
  EXPECT_TRUE(Hidden());
  AddPicture("Picture", {960.f, 540.f});
  backend_->Present(engine_);
  EXPECT_EQ(backend_->PresentedFrames(), 1);
  EXPECT_FALSE(Hidden());
}

TEST_F(SdlWindowTest, AnUnchangedFrameIsNotPresentedAgainUnlessExposed) {
  Open();
  AddPicture("Picture", {960.f, 540.f});
  backend_->Present(engine_);
  backend_->Present(engine_);
  EXPECT_EQ(backend_->PresentedFrames(), 1);
  SDL_Event exposed = OfType(SDL_WINDOWEVENT);
  exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
  // The picture has not changed, so the second frame comes from the exposed event alone.
  // PumpEvents has to handle that event before Present can act on it.
  Push(exposed);
  ASSERT_TRUE(backend_->PumpEvents(engine_));
  backend_->Present(engine_);
  EXPECT_EQ(backend_->PresentedFrames(), 2);
  EXPECT_TRUE(log_.Contains("window: first frame shown after"));
}

TEST_F(SdlWindowTest, MotionOffTheScreenPresentsNothingNewAndMotionOnItDoes) {
  Open(320, 180);  // a sixth of the 1920x1080 layout
  engine::Transform& still = AddPicture("Still", {960.f, 540.f});
  // At 200 units wide around x -400 it covers -500..-300, so its moves change the scene but no
  // visible pixel.
  engine::Transform& waiting = AddPicture("Waiting", {-400.f, 540.f});  // left of the screen
  for (int frame = 0; frame < 5; ++frame) {
    waiting.SetAnchoredPosition({-400.f, 540.f + 0.01f * static_cast<float>(frame)});
    backend_->Present(engine_);
  }
  EXPECT_EQ(backend_->PresentedFrames(), 1);
  // Ten layout units are 10 / 6, about 1.7 window pixels, enough to change what is seen.
  still.SetAnchoredPosition({970.f, 540.f});
  backend_->Present(engine_);
  EXPECT_EQ(backend_->PresentedFrames(), 2);
}

// A still screen builds no draw list; every kind of change that can alter the picture must bring
// one, or the screen would freeze on a stale frame.
struct SceneOnScreen {
  engine::Scene* scene = nullptr;
  engine::SceneObject* canvas = nullptr;
  engine::SceneObject* picture = nullptr;  // a 64x32 opaque picture, drawn 400x400
  engine::SceneObject* other = nullptr;    // a flat rectangle half over the picture
  engine::SceneObject* holder = nullptr;   // an empty object elsewhere on the screen
  engine::TextLabel* label = nullptr;
  engine::SceneObject* top = nullptr;  // a second canvas, drawn above, over the picture
  std::shared_ptr<engine::Texture> blue;
};

struct ChangeKind {
  const char* name;
  std::function<void(SceneOnScreen&)> change;
  friend void PrintTo(const ChangeKind& k, std::ostream* os) { *os << k.name; }
};

class SdlWindowChangeTest : public SdlWindowTest, public testing::WithParamInterface<ChangeKind> {
 protected:
  static std::shared_ptr<engine::Texture> Plain(int w, int h, std::uint8_t r, std::uint8_t g,
                                                std::uint8_t b) {
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < w * h; ++i) rgba.insert(rgba.end(), {r, g, b, 255});
    return engine::Texture::Create(w, h, std::move(rgba));
  }
  static engine::SceneObject& Place(engine::SceneObject& parent, const char* name, Vec2 at,
                                    Vec2 size) {
    engine::SceneObject& o = parent.CreateChild(name);
    o.GetTransform().SetAnchors({0.f, 0.f}, {0.f, 0.f});
    o.GetTransform().SetSize(size);
    o.GetTransform().SetAnchoredPosition(at);
    return o;
  }

  void Build() {
    s_.scene = &CurrentScene();
    s_.canvas = &s_.scene->CreateObject("Canvas");
    s_.canvas->Add<engine::CanvasFitter>();
    s_.canvas->Add<engine::Canvas>();
    s_.picture = &Place(*s_.canvas, "Picture", {700.f, 540.f}, {400.f, 400.f});
    s_.picture->Add<engine::Image>().SetSprite(
        engine::Sprite::FromTexture(Plain(64, 32, 250, 250, 250)));
    s_.other = &Place(*s_.canvas, "Other", {900.f, 540.f}, {300.f, 300.f});
    s_.other->Add<engine::Image>().SetColor({1.f, 0.f, 0.f, 1.f});
    s_.holder = &Place(*s_.canvas, "Holder", {1500.f, 300.f}, {100.f, 100.f});
    engine::SceneObject& text = Place(*s_.canvas, "Label", {1400.f, 800.f}, {600.f, 200.f});
    s_.label = &text.Add<engine::TextLabel>();
    s_.label->SetFont(engine::Sprite::FromTexture(Plain(640, 480, 255, 255, 255)));
    s_.label->SetLineHeight(80.f);
    s_.label->SetText("AB");
    s_.top = &s_.scene->CreateObject("Top");
    s_.top->Add<engine::CanvasFitter>();
    s_.top->Add<engine::Canvas>().SetDrawOrder(1);
    Place(*s_.top, "Cover", {600.f, 540.f}, {150.f, 150.f})
        .Add<engine::Image>()
        .SetColor({0.f, 1.f, 0.f, 1.f});
    s_.blue = Plain(64, 32, 0, 0, 250);
  }

  SceneOnScreen s_;
};

TEST_P(SdlWindowChangeTest, BringsANewDrawListAndFrameWhileAStillScreenBuildsNone) {
  Open(320, 240);  // not the layout's shape, so that how the canvas fits shows
  Build();
  backend_->Present(engine_);
  ASSERT_EQ(backend_->PresentedFrames(), 1);
  ASSERT_TRUE(backend_->PumpEvents(engine_));  // the window shown and exposed: drawn again
  backend_->Present(engine_);
  const long built = backend_->DrawListsBuilt();
  backend_->Present(engine_);
  EXPECT_EQ(backend_->DrawListsBuilt(), built) << "nothing changed: no list";
  GetParam().change(s_);
  ASSERT_TRUE(backend_->PumpEvents(engine_));
  backend_->Present(engine_);
  EXPECT_EQ(backend_->DrawListsBuilt(), built + 1);
  EXPECT_EQ(backend_->PresentedFrames(), 3) << "the change shows";
  backend_->Present(engine_);
  EXPECT_EQ(backend_->DrawListsBuilt(), built + 1) << "still again";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SdlWindowChangeTest,
    testing::Values(
        ChangeKind{"position",
                   [](SceneOnScreen& s) {
                     s.picture->GetTransform().SetAnchoredPosition({650.f, 540.f});
                   }},
        ChangeKind{"rotation",
                   [](SceneOnScreen& s) { s.picture->GetTransform().SetLocalRotation(20.f); }},
        ChangeKind{"scale",
                   [](SceneOnScreen& s) { s.picture->GetTransform().SetLocalScale(0.5f); }},
        ChangeKind{"size",
                   [](SceneOnScreen& s) {
                     s.picture->GetTransform().SetSizeDelta({300.f, 400.f});
                   }},
        ChangeKind{"pivot",
                   [](SceneOnScreen& s) {
                     s.picture->GetTransform().SetPivot({0.f, 0.f});
                   }},
        ChangeKind{"anchors",
                   [](SceneOnScreen& s) {
                     s.picture->GetTransform().SetAnchors({0.1f, 0.f}, {0.1f, 0.f});
                   }},
        ChangeKind{"object hidden", [](SceneOnScreen& s) { s.other->SetActiveFlag(false); }},
        ChangeKind{"drawable disabled",
                   [](SceneOnScreen& s) { s.other->Get<engine::Image>()->SetEnabled(false); }},
        ChangeKind{"colour",
                   [](SceneOnScreen& s) {
                     s.other->Get<engine::Image>()->SetColor({0.f, 0.f, 1.f, 1.f});
                   }},
        ChangeKind{"pressed look",
                   [](SceneOnScreen& s) {
                     s.other->Get<engine::Image>()->SetStateTint({0.5f, 0.5f, 0.5f, 1.f});
                   }},
        ChangeKind{"sprite",
                   [](SceneOnScreen& s) {
                     s.picture->Get<engine::Image>()->SetSprite(
                         engine::Sprite::FromTexture(s.blue));
                   }},
        ChangeKind{"material",
                   [](SceneOnScreen& s) {
                     s.picture->Get<engine::Image>()->SetMaterial(Material::Silhouette);
                   }},
        ChangeKind{"keep aspect",
                   [](SceneOnScreen& s) { s.picture->Get<engine::Image>()->SetKeepAspect(true); }},
        ChangeKind{"text", [](SceneOnScreen& s) { s.label->SetText("ABC"); }},
        ChangeKind{"line height", [](SceneOnScreen& s) { s.label->SetLineHeight(40.f); }},
        ChangeKind{"font",
                   [](SceneOnScreen& s) { s.label->SetFont(engine::Sprite::FromTexture(s.blue)); }},
        ChangeKind{"object made",
                   [](SceneOnScreen& s) {
                     engine::SceneObject& o = s.canvas->CreateChild("New");
                     o.GetTransform().SetSize({100.f, 100.f});
                     o.Add<engine::Image>();
                   }},
        ChangeKind{"drawable added", [](SceneOnScreen& s) { s.holder->Add<engine::Image>(); }},
        ChangeKind{"object destroyed",
                   [](SceneOnScreen& s) { engine::SceneObject::Destroy(s.other); }},
        ChangeKind{
            "drawable destroyed",
            [](SceneOnScreen& s) { engine::SceneObject::Destroy(s.other->Get<engine::Image>()); }},
        ChangeKind{"new parent", [](SceneOnScreen& s) { s.other->SetParent(s.holder, false); }},
        ChangeKind{"order among siblings", [](SceneOnScreen& s) { s.other->SetChildIndex(0); }},
        ChangeKind{"canvas order",
                   [](SceneOnScreen& s) { s.top->Get<engine::Canvas>()->SetDrawOrder(-1); }},
        ChangeKind{
            "canvas fitting",
            [](SceneOnScreen& s) { s.canvas->Get<engine::CanvasFitter>()->SetHeightWeight(1.f); }},
        ChangeKind{"canvas reference size",
                   [](SceneOnScreen& s) {
                     s.canvas->Get<engine::CanvasFitter>()->SetReferenceSize({960.f, 540.f});
                   }},
        ChangeKind{"screen size",
                   [](SceneOnScreen&) { SDL_SetWindowSize(SDL_GetWindowFromID(1), 400, 225); }}),
    testing_support::NameMember{});

TEST_F(SdlWindowTest, SettingWhatIsAlreadySetBuildsNoDrawList) {
  Open(320, 180);
  engine::Transform& t = AddPicture("Picture", {960.f, 540.f});
  engine::Image& image = *t.Owner().Get<engine::Image>();
  backend_->Present(engine_);
  ASSERT_TRUE(backend_->PumpEvents(engine_));  // the window shown and exposed: drawn again
  backend_->Present(engine_);
  const long built = backend_->DrawListsBuilt();
  const long presented = backend_->PresentedFrames();
  for (int frame = 0; frame < 3; ++frame) {
    // What a component that lays its object out every frame does.
    t.SetAnchoredPosition({960.f, 540.f});
    t.SetSize({200.f, 200.f});
    t.SetLocalScale(1.f);
    t.SetLocalRotation(0.f);
    t.Owner().SetActiveFlag(true);
    image.SetColor(engine::Color::White());
    image.SetSprite(nullptr);
    ASSERT_TRUE(backend_->PumpEvents(engine_));
    backend_->Present(engine_);
  }
  EXPECT_EQ(backend_->DrawListsBuilt(), built);
  EXPECT_EQ(backend_->PresentedFrames(), presented);
}

TEST_F(SdlWindowTest, FramesDrawnInPartShowWhatWholeFramesShowAndAResizeDrawsWhole) {
  Open(320, 180);
  AddPicture("Still", {700.f, 500.f});
  engine::Transform& moving = AddPicture("Moving", {300.f, 300.f});
  // What the window shows, as RGB rows from the top.
  auto shown = [] {
    SDL_Surface* surface = SDL_GetWindowSurface(Window());
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(surface->w) * surface->h * 4);
    EXPECT_EQ(
        SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels,
                          surface->pitch, SDL_PIXELFORMAT_RGBA32, rgba.data(), surface->w * 4),
        0);
    return rgba;
  };
  auto expectWhole = [&] {
    // The window must be read before Capture, which draws the whole list anew and would cover any
    // wrong pixels that the partial frames left behind.
    const std::vector<std::uint8_t> window = shown();
    std::vector<std::uint8_t> whole;
    int w = 0, h = 0;
    ASSERT_TRUE(backend_->Capture(engine::BuildDrawList(engine_), whole, w, h));
    ASSERT_EQ(window.size(), whole.size());
    long differ = 0;
    for (std::size_t i = 0; i < whole.size(); i += 4)
      differ += !std::equal(&whole[i], &whole[i] + 3, &window[i]);
    EXPECT_EQ(differ, 0) << "pixels the frames drawn in part left wrong";
  };

  // This first frame has nothing before it to build on and is drawn whole. The four moves that
  // follow are 60 / 6 = 10 pixels each and are drawn in part, which gives 5 presented frames and 4
  // partial ones. Each partial frame has to restore the picture's old place as well as draw the
  // new one.
  backend_->Present(engine_);
  for (int frame = 1; frame <= 4; ++frame) {
    moving.SetAnchoredPosition({300.f + 60.f * static_cast<float>(frame), 300.f});
    backend_->Present(engine_);
  }
  EXPECT_EQ(backend_->PresentedFrames(), 5);
  EXPECT_EQ(backend_->FramesDrawnInPart(), 4);
  expectWhole();
  // The capture inside expectWhole breaks the chain of partial frames, so this frame is drawn
  // whole and the count stays at 4. The one after it builds on this frame again and brings the
  // count to 5.
  moving.SetAnchoredPosition({800.f, 300.f});
  backend_->Present(engine_);
  EXPECT_EQ(backend_->FramesDrawnInPart(), 4) << "after a capture the frame is drawn whole";
  moving.SetAnchoredPosition({850.f, 300.f});
  backend_->Present(engine_);
  EXPECT_EQ(backend_->FramesDrawnInPart(), 5);

  SDL_SetWindowSize(Window(), 400, 225);
  // PumpEvents is where the backend learns of the new size. 400x225 keeps the 16:9 shape, so the
  // layout scale grows from 1/6 to 400 / 1920, about 0.208.
  ASSERT_TRUE(backend_->PumpEvents(engine_));
  moving.SetAnchoredPosition({900.f, 300.f});
  backend_->Present(engine_);
  EXPECT_EQ(backend_->FramesDrawnInPart(), 5) << "a resized window is drawn whole";
  moving.SetAnchoredPosition({960.f, 300.f});
  backend_->Present(engine_);
  EXPECT_EQ(backend_->FramesDrawnInPart(), 6);
  expectWhole();
}

TEST_F(SdlWindowTest, AHiddenWindowDrawsNothingAndHoldsItsSoundUntilShown) {
  Open();
  ASSERT_NE(backend_->AudioDeviceId(), 0u) << "the dummy driver always has a device";
  AddPicture("Picture", {960.f, 540.f});
  ASSERT_TRUE(backend_->PumpEvents(engine_));
  backend_->Present(engine_);
  ASSERT_EQ(backend_->PresentedFrames(), 1);
  EXPECT_EQ(SDL_GetAudioDeviceStatus(backend_->AudioDeviceId()), SDL_AUDIO_PLAYING);
  SDL_HideWindow(Window());
  // Hiding the window only queues an event; the sound is paused once PumpEvents handles it.
  ASSERT_TRUE(backend_->PumpEvents(engine_));
  EXPECT_EQ(SDL_GetAudioDeviceStatus(backend_->AudioDeviceId()), SDL_AUDIO_PAUSED);
  backend_->Present(engine_);
  EXPECT_EQ(backend_->PresentedFrames(), 1) << "nothing is drawn while hidden";
  SDL_ShowWindow(Window());
  ASSERT_TRUE(backend_->PumpEvents(engine_));
  EXPECT_EQ(SDL_GetAudioDeviceStatus(backend_->AudioDeviceId()), SDL_AUDIO_PLAYING);
  // The scene is still the one of the first frame, so a second presented frame means that showing
  // the window forces a redraw.
  backend_->Present(engine_);
  EXPECT_EQ(backend_->PresentedFrames(), 2) << "drawn again once shown";
}

TEST_F(SdlWindowTest, QuitEndsTheLoop) {
  Open();
  Push(OfType(SDL_QUIT));
  EXPECT_FALSE(backend_->PumpEvents(engine_));
}

TEST_F(SdlWindowTest, TheBackgroundStopsSteppingAndCancelsHeldPointers) {
  Open();
  AddPicture("Picture", {960.f, 540.f});
  SDL_Event down = OfType(SDL_FINGERDOWN);
  down.tfinger.fingerId = 1;
  // Both events wait in the queue for a single PumpEvents, so the engine receives the Down
  // followed by the Cancel that entering the background causes. The finger itself is never lifted.
  Push(down);
  Push(OfType(SDL_APP_WILLENTERBACKGROUND));
  ASSERT_TRUE(backend_->PumpEvents(engine_));
  auto events = engine_.Input().TakeAll();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].phase, engine::PointerEvent::Phase::Cancel);
  backend_->Present(engine_);
  EXPECT_EQ(backend_->PresentedFrames(), 0) << "nothing is drawn in the background";

  // WaitForNextFrame holds the loop until the game is back in the foreground.
  std::thread later([] {
    // The event has to come from another thread, because the test's own thread is blocked in
    // WaitForNextFrame. The delay gives that wait time to begin, and SDL allows SDL_PushEvent from
    // other threads.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    SDL_Event e{};
    e.type = SDL_APP_DIDENTERFOREGROUND;
    SDL_PushEvent(&e);
  });
  backend_->WaitForNextFrame(engine_);
  // A std::thread destroyed while still joinable ends the program, so the join comes before the
  // checks.
  later.join();
  EXPECT_TRUE(log_.Contains("window: back in the foreground"));
  backend_->Present(engine_);
  EXPECT_EQ(backend_->PresentedFrames(), 1);
}

TEST_F(SdlWindowTest, ScreenSaverFollowsTheSleepSetting) {
  Open();
  // -1 keeps the screen awake and -2 lets it sleep. PumpEvents applies the setting without an
  // event being pushed for it.
  engine_.Settings().sleepTimeout = -1;
  ASSERT_TRUE(backend_->PumpEvents(engine_));
  EXPECT_FALSE(SDL_IsScreenSaverEnabled());
  engine_.Settings().sleepTimeout = -2;
  ASSERT_TRUE(backend_->PumpEvents(engine_));
  EXPECT_TRUE(SDL_IsScreenSaverEnabled());
}

TEST_F(SdlWindowTest, WithoutASoundDeviceTheGameGoesOnSilently) {
  // Replaces the dummy driver chosen by the constructor, so it must come before Open starts the
  // sound. Open still has to succeed: a missing device is logged once and is no error.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  Open();
  EXPECT_FALSE(backend_->HasAudioDevice());
  EXPECT_EQ(log_.Count("audio: no sound device"), 1);
  engine::AudioMixer& mixer = engine::AudioMixer::Of(engine_);
  EXPECT_FALSE(mixer.HasDevice());
  // Someone installing the mixer for a device after us is put right before the next frame.
  engine::AudioMixer::Install(engine_, true);
  ASSERT_TRUE(backend_->PumpEvents(engine_));
  EXPECT_FALSE(mixer.HasDevice());
}

TEST_F(SdlWindowTest, ALostSoundDeviceIsReopened) {
  // There is no window here: SdlAudio is driven directly, so the test starts SDL's event system
  // itself and ends with its own SDL_Quit. The inner scope destroys `audio` before that call.
  ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
  {
    engine::SdlAudio audio(engine_);
    audio.Open();
    ASSERT_TRUE(audio.HasDevice()) << "the dummy driver always has a device";
    EXPECT_TRUE(engine::AudioMixer::Of(engine_).HasDevice());
    SDL_Event removed{};
    removed.type = SDL_AUDIODEVICEREMOVED;
    // For a removal, `which` is the id of the opened device and not an index into the device list.
    removed.adevice.which = audio.DeviceId();
    EXPECT_TRUE(audio.HandleEvent(removed));
    EXPECT_FALSE(audio.HasDevice());
    EXPECT_FALSE(engine::AudioMixer::Of(engine_).HasDevice()) << "voices go on with the clock";
    // HandleEvent only gives up the lost device; opening a new one is left to Update, and the
    // mixer is told of both changes.
    audio.Update(1.0);
    EXPECT_TRUE(audio.HasDevice());
    EXPECT_TRUE(engine::AudioMixer::Of(engine_).HasDevice());
    EXPECT_TRUE(log_.Contains("audio: the sound device went away; reopening"));
    EXPECT_TRUE(log_.Contains("audio: sound device opened"));
  }
  SDL_Quit();
}

}  // namespace
