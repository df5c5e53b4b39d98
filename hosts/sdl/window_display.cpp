/*
 * Puts frames into an SDL window by one of three routes chosen in Open: an accelerated renderer,
 * the window's own surface when its pixel format has whole-byte channels, or SDL's software
 * renderer. Present sends each frame either to PresentToSurface, where output_ scales it into the
 * surface and only drawn rectangles are handed over, or to PresentToRenderer, which uploads it to
 * a streaming texture and lets the renderer scale it, optionally through an enlarged target
 * texture. The wholeFrame_ flag is shared by both routes: window events, view changes, relayouts
 * and pointer moves that need it set it, and each Present clears it. Open must succeed before any
 * other call.
 */
#include "hosts/sdl/window_display.h"

#include <SDL_opengl.h>

#include <algorithm>
#include <cstring>

#include "hosts/sdl/window_x11.h"

namespace pc {

namespace {

// Names OpenGL drivers give that draw with the processor, not the graphics card.
constexpr const char* kSoftwareRasterisers[] = {"llvmpipe", "softpipe", "swrast",
                                                "Software Rasterizer", "SWR"};

// True when the renderer draws with the processor: SDL's own, or OpenGL on a software
// rasteriser (the GL context is current once the renderer exists).
bool DrawsInSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  // When the renderer cannot even describe itself, it counts as drawing in software, so Auto falls
  // back to the surface.
  if (SDL_GetRendererInfo(renderer, &info) != 0) return true;
  if (info.flags & SDL_RENDERER_SOFTWARE) return true;
  // Only OpenGL renderers are checked by name; the prefix test also matches names such as
  // opengles2.
  if (std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetStringFn = const GLubyte*(APIENTRY*)(GLenum);
  const auto getString = reinterpret_cast<GetStringFn>(SDL_GL_GetProcAddress("glGetString"));
  // A missing glGetString or a null string keeps the renderer as hardware.
  const char* name = getString ? reinterpret_cast<const char*>(getString(GL_RENDERER)) : nullptr;
  if (!name) return false;
  // A substring test, so a renderer string with llvmpipe anywhere in it counts as software.
  for (const char* software : kSoftwareRasterisers)
    if (std::strstr(name, software)) return true;
  return false;
}

SDL_Rect ToSdl(const Rect& r) {
  return SDL_Rect{r.x, r.y, r.w, r.h};
}

}  // namespace

// Textures go before the renderer that made them, and the renderer before its window.
WindowDisplay::~WindowDisplay() {
  if (overviewTexture_) SDL_DestroyTexture(overviewTexture_);
  if (arrowTexture_) SDL_DestroyTexture(arrowTexture_);
  if (enlarged_) SDL_DestroyTexture(enlarged_);
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
}

Result<void, std::string> WindowDisplay::Open(const std::string& title, int scale,
                                              const HostOptions& options) {
  // Kept for Relayout, which recomputes the layout on every size change.
  scalerChoice_ = options.scaler;
  // Hidden until the way of presenting is chosen: a renderer may make the window anew.
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kPictureWidth * scale, kPictureHeight * scale,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (!window_) return Failure{std::string(SDL_GetError())};
  // A quarter of the picture each way: 160 x 120 for 640 x 480.
  SDL_SetWindowMinimumSize(window_, kPictureWidth / 4, kPictureHeight / 4);
  if (!ChoosePresentation(options.renderer)) return Failure{std::string(SDL_GetError())};
  SDL_ShowWindow(window_);
  // ToggleFullscreen relayouts on its own; the Relayout below covers the windowed case too.
  if (options.fullscreen) ToggleFullscreen();
  Relayout();
  return {};
}

void WindowDisplay::SetIcon(int size, const uint32_t* pixels) {
  // The surface wraps the caller's pixels without copying; its pitch is four bytes per pixel, and
  // freeing it leaves the caller's buffer untouched.
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels), size, size,
                                                         32, size * 4, SDL_PIXELFORMAT_RGBA32);
  if (!icon) return;
  SDL_SetWindowIcon(window_, icon);
  SDL_FreeSurface(icon);
}

bool WindowDisplay::ChoosePresentation(RendererChoice choice) {
  // Without direct rendering OpenGL would draw with the processor: no need to try it.
  const bool tryGpu = choice == RendererChoice::Gpu ||
                      (choice == RendererChoice::Auto && DirectRenderingOffered(window_));
  if (tryGpu) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (renderer_ && choice == RendererChoice::Auto && DrawsInSoftware(renderer_)) {
      SDL_DestroyRenderer(renderer_);
      renderer_ = nullptr;
    }
  }
  if (renderer_) return true;
  // SDL would otherwise put the window's surface on a renderer of its own, OpenGL again:
  // the point is to hand the pixels to the window system directly.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  surface_ = SDL_GetWindowSurface(window_);
  // Only 4-byte formats with whole-byte channels pass, because output_.Draw writes one uint32_t
  // per pixel.
  if (surface_ && LayoutOfFormat(*surface_->format)) return true;
  // A surface in another format: SDL's software renderer converts for us.
  surface_ = nullptr;
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  return renderer_ != nullptr;
}

std::optional<PixelLayout> LayoutOfFormat(const SDL_PixelFormat& format) {
  // Pixels of any other size cannot be composed as 32-bit words.
  if (format.BytesPerPixel != 4) return std::nullopt;
  // The shift of a mask that covers one whole byte.
  auto byteShift = [](uint32_t mask) -> std::optional<uint8_t> {
    for (uint8_t shift = 0; shift < 32; shift += 8)
      if (mask == 0xFFu << shift) return shift;
    return std::nullopt;
  };
  const std::optional<uint8_t> red = byteShift(format.Rmask), green = byteShift(format.Gmask),
                               blue = byteShift(format.Bmask);
  if (!red || !green || !blue) return std::nullopt;
  std::optional<uint8_t> alpha = byteShift(format.Amask);
  // With no alpha mask, alpha is the byte the colours leave: masks 0xFF0000, 0xFF00 and 0xFF leave
  // 0xFF000000, shift 24.
  if (!format.Amask) alpha = byteShift(~(format.Rmask | format.Gmask | format.Bmask));
  if (!alpha) return std::nullopt;
  return PixelLayout{*red, *green, *blue, *alpha};
}

PixelLayout WindowDisplay::Layout() const {
  // SDL_PIXELFORMAT_ARGB8888 as a native 32-bit word, the format of every texture made here.
  constexpr PixelLayout kTextureArgb{16, 8, 0, 24};
  // If a refetched surface's format no longer maps, composition falls back to ARGB.
  return surface_ ? LayoutOfFormat(*surface_->format).value_or(kTextureArgb) : kTextureArgb;
}

void WindowDisplay::Relayout() {
  // One pixel each way when nothing reports a size, so LayoutView never gets zero.
  int w = 1, h = 1;
  if (surface_) {
    // The window surface is invalidated by a resize, so it is fetched anew here.
    surface_ = SDL_GetWindowSurface(window_);
    if (surface_) w = surface_->w, h = surface_->h;
  } else {
    SDL_GetRendererOutputSize(renderer_, &w, &h);
  }
  view_ = LayoutView(w, h, scalerChoice_);
  output_.SetLayout(view_);
  wholeFrame_ = true;
}

void WindowDisplay::SetView(const ZoomView& view, const Rect& visibleScreen,
                            const std::string& title) {
  // The same view again changes nothing and forces no redraw.
  if (view == output_.View()) return;
  // The title changes only with the zoom level.
  if (view.level != output_.View().level) SetWindowTitle(window_, title);
  output_.SetView(view, visibleScreen);
  wholeFrame_ = true;
}

void WindowDisplay::NotePointer(int windowX, int windowY) {
  int w = 1, h = 1;
  SDL_GetWindowSize(window_, &w, &h);
  // Window coordinates into output pixels, which may differ from window size; a 800-wide window
  // with 1600-wide output maps x 400 to 800. The 64-bit product avoids overflow, and max guards a
  // zero-size window.
  output_.NotePointer(int(int64_t(windowX) * view_.outputWidth / std::max(w, 1)),
                      int(int64_t(windowY) * view_.outputHeight / std::max(h, 1)));
  if (output_.NeedsWhole()) wholeFrame_ = true;
}

PointerPosition WindowDisplay::ToPointer(int windowX, int windowY) const {
  int w = 1, h = 1;
  SDL_GetWindowSize(window_, &w, &h);
  return WindowToPointer(view_, w, h, windowX, windowY);
}

void WindowDisplay::WindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    // Size changes need a new layout; exposure below only needs a full redraw.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
      Relayout();
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
      wholeFrame_ = true;
      break;
    default:
      break;
  }
}

void WindowDisplay::ToggleFullscreen() {
  if (!fullscreen_) {
    if (FullscreenByWindowSystem(window_)) {
      SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
      borderless_ = false;
    } else {
      // Nobody will resize the window for us: it becomes the display, without borders.
      SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
      SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
      SDL_Rect display;
      // A negative display index becomes display 0; if its bounds are unknown, nothing changes and
      // fullscreen_ stays false.
      if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &display) != 0)
        return;
      SDL_SetWindowBordered(window_, SDL_FALSE);
      SDL_SetWindowPosition(window_, display.x, display.y);
      SDL_SetWindowSize(window_, display.w, display.h);
      SDL_RaiseWindow(window_);
      borderless_ = true;
    }
    fullscreen_ = true;
  } else {
    if (borderless_) {
      SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
      SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
      SDL_SetWindowBordered(window_, SDL_TRUE);
    } else {
      SDL_SetWindowFullscreen(window_, 0);
    }
    fullscreen_ = false;
  }
  Relayout();
}

void WindowDisplay::Present(const ShownFrame& screen, const std::vector<Rect>& changed) {
  if (surface_) {
    PresentToSurface(screen, changed);
  } else {
    PresentToRenderer(screen, changed);
  }
  // Cleared on both routes, so the next frame draws only what changed.
  wholeFrame_ = false;
}

void WindowDisplay::PresentToSurface(const ShownFrame& screen, const std::vector<Rect>& changed) {
  // A forced full frame or a missing surface refetches the surface first.
  if (!surface_ || wholeFrame_) Relayout();
  if (!surface_) return;
  if (SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) != 0) return;
  // Borders black, then the whole picture; or only what changed.
  if (wholeFrame_) SDL_FillRect(surface_, nullptr, SDL_MapRGB(surface_->format, 0, 0, 0));
  const std::vector<Rect>& drawn =
      output_.Draw(ShownPictureOf(screen), changed, static_cast<uint32_t*>(surface_->pixels),
                   surface_->pitch / 4, 0xFFu << Layout().alpha, wholeFrame_);
  if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
  std::vector<SDL_Rect> updates;
  // A full frame is handed over as one rectangle covering the surface; otherwise only the
  // rectangles output_ drew.
  if (wholeFrame_) {
    updates.push_back(SDL_Rect{0, 0, surface_->w, surface_->h});
  } else {
    for (const Rect& r : drawn) updates.push_back(ToSdl(r));
  }
  if (!updates.empty()) SDL_UpdateWindowSurfaceRects(window_, updates.data(), int(updates.size()));
}

// The overview as a small texture of its own, over the picture.
void WindowDisplay::RenderOverview(const ScreenImage& frame, const std::vector<Rect>& changed,
                                   bool whole) {
  const bool redrawn =
      output_.UpdateOverview(frame, changed, 0xFFu << Layout().alpha, whole || !overviewUploaded_);
  // An empty place means no overview to show this frame.
  if (output_.OverviewPlace().Empty()) return;
  const Overview& overview = output_.OverviewPicture();
  const int w = overview.Width(), h = overview.Height();
  if (!overviewTexture_ || overviewTextureWidth_ != w || overviewTextureHeight_ != h) {
    if (overviewTexture_) SDL_DestroyTexture(overviewTexture_);
    if (arrowTexture_) SDL_DestroyTexture(arrowTexture_);
    overviewTexture_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!overviewTexture_) return;
    overviewTextureWidth_ = w;
    overviewTextureHeight_ = h;
    // A new texture has no content yet, so the upload below must happen.
    overviewUploaded_ = false;
  }
  if (redrawn || !overviewUploaded_) {
    SDL_UpdateTexture(overviewTexture_, nullptr, overview.Pixels().data(), w * 4);
    overviewUploaded_ = true;
  }
  const SDL_Rect at = ToSdl(output_.OverviewPlace());
  SDL_RenderCopy(renderer_, overviewTexture_, nullptr, &at);
}

void WindowDisplay::RenderArrow(const ShownFrame& screen) {
  // Fills arrow_ with the sprite and returns where it lands.
  const Rect at = output_.ArrowSprite(ShownPictureOf(screen), arrow_);
  if (at.Empty()) return;
  if (!arrowTexture_ || arrow_.width != arrowTextureWidth_ ||
      arrow_.height != arrowTextureHeight_) {
    if (arrowTexture_) SDL_DestroyTexture(arrowTexture_);
    arrowTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                      SDL_TEXTUREACCESS_STREAMING, arrow_.width, arrow_.height);
    if (!arrowTexture_) return;
    // Blending lets the arrow's transparent pixels show the picture beneath.
    SDL_SetTextureBlendMode(arrowTexture_, SDL_BLENDMODE_BLEND);
    arrowTextureWidth_ = arrow_.width;
    arrowTextureHeight_ = arrow_.height;
  }
  SDL_UpdateTexture(arrowTexture_, nullptr, arrow_.pixels.data(), arrow_.width * 4);
  const SDL_Rect destination = ToSdl(at);
  // Clipped to the picture, so the arrow never draws onto the black borders.
  const SDL_Rect clip = ToSdl(view_.picture);
  SDL_RenderSetClipRect(renderer_, &clip);
  SDL_RenderCopy(renderer_, arrowTexture_, nullptr, &destination);
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void WindowDisplay::PresentToRenderer(const ShownFrame& screen,
                                      const std::vector<Rect>& shownChanges) {
  // Zoomed, the arrow goes over the view at its own size: the texture holds the picture
  // without it.
  const bool zoomed = output_.View().level > 1;
  const ScreenImage& frame = zoomed ? screen.Bare() : screen.Shown();
  const std::vector<Rect>& changed = zoomed ? screen.BareChanges() : shownChanges;
  // Relayout first, so view_ matches the window before the destination is computed.
  if (wholeFrame_) Relayout();
  bool whole = wholeFrame_;
  if (!texture_ || textureWidth_ != frame.width || textureHeight_ != frame.height) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 frame.width, frame.height);
    if (!texture_) return;
    // Nearest sampling keeps frame pixels square when the renderer scales them.
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    textureWidth_ = frame.width;
    textureHeight_ = frame.height;
    // A new texture must be filled whole, whatever changed.
    whole = true;
  }
  const int row = frame.width;
  if (whole) {
    SDL_UpdateTexture(texture_, nullptr, frame.pixels.data(), row * 4);
  } else {
    for (const Rect& r : changed) {
      const SDL_Rect area = ToSdl(r);
      // A changed rectangle starts at pixel y * row + x; the pitch is still the full row in bytes.
      SDL_UpdateTexture(texture_, &area, frame.pixels.data() + size_t(r.y) * row + r.x, row * 4);
    }
  }
  // The frame pixels the view shows, whole, and where they land: the view's edges may cut
  // through the outer ones, so the picture is clipped to its place.
  const Rect& p = view_.picture;
  const ZoomView& zoom = output_.View();
  const Rect& visible = output_.VisibleScreen();
  const int z = std::max(zoom.level, 1);
  const int x0 = visible.x * frame.width / kPictureWidth;
  const int y0 = visible.y * frame.height / kPictureHeight;
  // Rounded outward so partly covered frame pixels are included: visible x 100, width 161 on a
  // 320-wide frame gives x0 = 50 and x1 = ceil(130.5) = 131.
  const int x1 = ((visible.x + visible.w) * frame.width + kPictureWidth - 1) / kPictureWidth;
  const int y1 = ((visible.y + visible.h) * frame.height + kPictureHeight - 1) / kPictureHeight;
  // At least one pixel each way, so the copy never has an empty source.
  const SDL_Rect shown{x0, y0, std::max(x1 - x0, 1), std::max(y1 - y0, 1)};
  // Output pixels per frame pixel.
  const float perX = float(p.w) * float(z) / float(frame.width);
  const float perY = float(p.h) * float(z) / float(frame.height);
  // Frame pixel x0 in zoomed picture units, less the zoom origin, scaled to output: x0 50, level
  // 2, zoom.x 100, frame 640 and picture 1280 give 0.
  const SDL_FRect destination{
      float(p.x) +
          (float(x0) * float(kPictureWidth) * float(z) / float(frame.width) - float(zoom.x)) *
              float(p.w) / float(kPictureWidth),
      float(p.y) +
          (float(y0) * float(kPictureHeight) * float(z) / float(frame.height) - float(zoom.y)) *
              float(p.h) / float(kPictureHeight),
      float(shown.w) * perX, float(shown.h) * perY};
  // The sharp scaler: the shown pixels at the whole multiple (times the level) first,
  // without blending, then blended to their place.
  SDL_Texture* source = texture_;
  SDL_Rect from = shown;
  if (view_.scaler == Scaler::Sharp) {
    // Whole scale 2 at level 2 gives k = 4, so 161 x 121 shown pixels become 644 x 484.
    const int k = std::max(view_.wholeScale, 1) * z;
    const int ew = shown.w * k, eh = shown.h * k;
    if (!enlarged_ || enlargedScale_ != k || enlargedWidth_ != ew || enlargedHeight_ != eh) {
      if (enlarged_) SDL_DestroyTexture(enlarged_);
      enlarged_ =
          SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, ew, eh);
      // Only the enlarged texture blends; the frame texture stays nearest, so the first step is
      // sharp and the second smooth.
      if (enlarged_) SDL_SetTextureScaleMode(enlarged_, SDL_ScaleModeLinear);
      enlargedScale_ = k;
      enlargedWidth_ = ew;
      enlargedHeight_ = eh;
    }
    // If the texture or the target cannot be had, the frame texture is drawn directly instead.
    if (enlarged_ && SDL_SetRenderTarget(renderer_, enlarged_) == 0) {
      SDL_RenderCopy(renderer_, texture_, &shown, nullptr);
      SDL_SetRenderTarget(renderer_, nullptr);
      source = enlarged_;
      from = SDL_Rect{0, 0, ew, eh};
    }
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  // Clearing to black paints the borders around the picture.
  SDL_RenderClear(renderer_);
  const SDL_Rect clip = ToSdl(p);
  // The destination may overhang the picture's place, so the copy is clipped to it.
  SDL_RenderSetClipRect(renderer_, &clip);
  SDL_RenderCopyF(renderer_, source, &from, &destination);
  SDL_RenderSetClipRect(renderer_, nullptr);
  // The overview after the picture so it lies on top; the arrow last of all.
  RenderOverview(frame, changed, whole);
  if (zoomed) RenderArrow(screen);
  SDL_RenderPresent(renderer_);
}

}  // namespace pc
