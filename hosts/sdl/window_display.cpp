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
  if (SDL_GetRendererInfo(renderer, &info) != 0) return true;
  if (info.flags & SDL_RENDERER_SOFTWARE) return true;
  if (std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetStringFn = const GLubyte*(APIENTRY*)(GLenum);
  const auto getString = reinterpret_cast<GetStringFn>(SDL_GL_GetProcAddress("glGetString"));
  const char* name = getString ? reinterpret_cast<const char*>(getString(GL_RENDERER)) : nullptr;
  if (!name) return false;
  for (const char* software : kSoftwareRasterisers)
    if (std::strstr(name, software)) return true;
  return false;
}

SDL_Rect ToSdl(const Rect& r) {
  return SDL_Rect{r.x, r.y, r.w, r.h};
}

}  // namespace

WindowDisplay::~WindowDisplay() {
  if (enlarged_) SDL_DestroyTexture(enlarged_);
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
}

Result<void, std::string> WindowDisplay::Open(const std::string& title, int scale,
                                              const HostOptions& options) {
  scalerChoice_ = options.scaler;
  // Hidden until the way of presenting is chosen: a renderer may make the window anew.
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kPictureWidth * scale, kPictureHeight * scale,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (!window_) return Failure{std::string(SDL_GetError())};
  SDL_SetWindowMinimumSize(window_, kPictureWidth / 4, kPictureHeight / 4);
  if (!ChoosePresentation(options.renderer)) return Failure{std::string(SDL_GetError())};
  SDL_ShowWindow(window_);
  if (options.fullscreen) ToggleFullscreen();
  Relayout();
  return {};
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
  if (surface_ && surface_->format->BytesPerPixel == 4) return true;
  // A surface in another format: SDL's software renderer converts for us.
  surface_ = nullptr;
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  return renderer_ != nullptr;
}

void WindowDisplay::Relayout() {
  int w = 1, h = 1;
  if (surface_) {
    surface_ = SDL_GetWindowSurface(window_);
    if (surface_) w = surface_->w, h = surface_->h;
  } else {
    SDL_GetRendererOutputSize(renderer_, &w, &h);
  }
  view_ = LayoutView(w, h, scalerChoice_);
  wholeFrame_ = true;
}

PointerPosition WindowDisplay::ToPointer(int windowX, int windowY) const {
  int w = 1, h = 1;
  SDL_GetWindowSize(window_, &w, &h);
  return WindowToPointer(view_, w, h, windowX, windowY);
}

void WindowDisplay::WindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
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

void WindowDisplay::Present(const ScreenImage& frame, const std::vector<Rect>& changed) {
  if (surface_) {
    PresentToSurface(frame, changed);
  } else {
    PresentToRenderer(frame, changed);
  }
  wholeFrame_ = false;
}

void WindowDisplay::PresentToSurface(const ScreenImage& frame, const std::vector<Rect>& changed) {
  if (!surface_ || wholeFrame_) Relayout();
  if (!surface_) return;
  if (!scaler_.ConfiguredFor(view_, frame.width, frame.height))
    scaler_.Configure(view_, frame.width, frame.height);
  if (SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) != 0) return;
  uint32_t* pixels = static_cast<uint32_t*>(surface_->pixels);
  const int pitch = surface_->pitch / 4;
  std::vector<SDL_Rect> updates;
  if (wholeFrame_) {
    // Borders black, then the whole picture.
    SDL_FillRect(surface_, nullptr, SDL_MapRGB(surface_->format, 0, 0, 0));
    scaler_.Draw(frame, pixels, pitch, view_.picture);
    updates.push_back(SDL_Rect{0, 0, surface_->w, surface_->h});
  } else {
    for (const Rect& r : changed) {
      const Rect out = scaler_.OutputRectFor(r);
      if (out.Empty()) continue;
      scaler_.Draw(frame, pixels, pitch, out);
      updates.push_back(ToSdl(out));
    }
  }
  if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
  if (!updates.empty()) SDL_UpdateWindowSurfaceRects(window_, updates.data(), int(updates.size()));
}

void WindowDisplay::PresentToRenderer(const ScreenImage& frame, const std::vector<Rect>& changed) {
  if (wholeFrame_) Relayout();
  bool whole = wholeFrame_;
  if (!texture_ || textureWidth_ != frame.width || textureHeight_ != frame.height) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 frame.width, frame.height);
    if (!texture_) return;
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    textureWidth_ = frame.width;
    textureHeight_ = frame.height;
    whole = true;
  }
  const int row = frame.width;
  if (whole) {
    SDL_UpdateTexture(texture_, nullptr, frame.pixels.data(), row * 4);
  } else {
    for (const Rect& r : changed) {
      const SDL_Rect area = ToSdl(r);
      SDL_UpdateTexture(texture_, &area, frame.pixels.data() + size_t(r.y) * row + r.x, row * 4);
    }
  }
  // The sharp scaler: the whole multiple first, without blending, then blended to the
  // picture's size.
  SDL_Texture* source = texture_;
  if (view_.scaler == Scaler::Sharp) {
    const int k = std::max(view_.wholeScale, 1);
    if (!enlarged_ || enlargedScale_ != k) {
      if (enlarged_) SDL_DestroyTexture(enlarged_);
      enlarged_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                    frame.width * k, frame.height * k);
      if (enlarged_) SDL_SetTextureScaleMode(enlarged_, SDL_ScaleModeLinear);
      enlargedScale_ = k;
    }
    if (enlarged_ && SDL_SetRenderTarget(renderer_, enlarged_) == 0) {
      SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
      SDL_SetRenderTarget(renderer_, nullptr);
      source = enlarged_;
    }
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const SDL_Rect destination = ToSdl(view_.picture);
  SDL_RenderCopy(renderer_, source, nullptr, &destination);
  SDL_RenderPresent(renderer_);
}

}  // namespace pc
