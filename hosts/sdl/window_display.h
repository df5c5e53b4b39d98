#pragma once
// The window and what puts frames into it. On a renderer that works on the graphics card
// the frame is a texture that the renderer scales; on a software renderer (SDL's own, or
// OpenGL on a software rasteriser) the host scales the frame into the window's surface
// itself and hands over only the rectangles that changed. Full screen through the window
// system where it offers it, otherwise as a borderless window the size of the display;
// either way the picture is laid out again on the size SDL reports.
#include <SDL.h>

#include <optional>
#include <string>
#include <vector>

#include "hosts/realtime/magnifier.h"
#include "hosts/realtime/shown_frame.h"
#include "hosts/realtime/view_layout.h"
#include "hosts/realtime/view_output.h"
#include "hosts/sdl/host_options.h"
#include "pc/core/result.h"
#include "pc/vga/screen_image.h"

namespace pc {

// Where a 32-bit surface format keeps its 8-bit channels, from its masks (a format
// without alpha has it in the byte the colours leave); nothing when a channel is not
// one whole byte (10-bit colour, say).
std::optional<PixelLayout> LayoutOfFormat(const SDL_PixelFormat& format);

class WindowDisplay {
 public:
  WindowDisplay() = default;
  ~WindowDisplay();
  WindowDisplay(const WindowDisplay&) = delete;
  WindowDisplay& operator=(const WindowDisplay&) = delete;

  // Opens the window titled `title` at `scale` times 640 x 480 (full screen when asked)
  // and chooses how to present. Fails with SDL's reason when it cannot.
  Result<void, std::string> Open(const std::string& title, int scale, const HostOptions& options);
  SDL_Window* Window() const { return window_; }
  // The window's icon: size x size RGBA pixels (bytes in memory order).
  void SetIcon(int size, const uint32_t* pixels);
  // "gpu" or "software": how frames reach the screen.
  const char* PresentationName() const { return surface_ ? "software" : "gpu"; }

  // The order of the channels frames must be composed in: the window surface's own, or
  // the streaming texture's ARGB.
  PixelLayout Layout() const;

  // Shows `screen` (composed in Layout()): only what changed (`changed`, from its Update),
  // or all of it after the window or the view changed (NeedsWholeFrame).
  void Present(const ShownFrame& screen, const std::vector<Rect>& changed);
  bool NeedsWholeFrame() const { return wholeFrame_; }

  // The window changed (size, exposure, full screen): lays out again.
  void WindowEvent(const SDL_WindowEvent& event);
  void ToggleFullscreen();
  bool Fullscreen() const { return fullscreen_; }

  // A position in window coordinates to the 640 x 480 pointer space (unzoomed: the
  // magnifier's picture points).
  PointerPosition ToPointer(int windowX, int windowY) const;

  // The magnifier's view: the part of the frame shown, the overview of the whole screen
  // in a corner while zoomed, and the level in the title (`programName` and the level).
  void SetView(const ZoomView& view, const Rect& visibleScreen, const std::string& title);
  // Where the pointer is (window coordinates): the overview keeps out of its way.
  void NotePointer(int windowX, int windowY);
  const ViewLayout& View() const { return view_; }

 private:
  bool ChoosePresentation(RendererChoice choice);
  void Relayout();
  void PresentToSurface(const ShownFrame& screen, const std::vector<Rect>& changed);
  void PresentToRenderer(const ShownFrame& screen, const std::vector<Rect>& changed);
  void RenderOverview(const ScreenImage& frame, const std::vector<Rect>& changed, bool whole);
  void RenderArrow(const ShownFrame& screen);

  ScalerChoice scalerChoice_ = ScalerChoice::Auto;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;   // the frame, at its own size
  SDL_Texture* enlarged_ = nullptr;  // the frame at the whole multiple, for the sharp scaler
  int textureWidth_ = 0, textureHeight_ = 0, enlargedScale_ = 0;
  int enlargedWidth_ = 0, enlargedHeight_ = 0;
  SDL_Surface* surface_ = nullptr;  // the window's own pixels (software presentation)
  ViewLayout view_;
  bool wholeFrame_ = true;
  ViewOutput output_;  // the magnifier's view and overview, scaled by the host (software)
  SDL_Texture* overviewTexture_ = nullptr;
  int overviewTextureWidth_ = 0, overviewTextureHeight_ = 0;
  bool overviewUploaded_ = false;
  SDL_Texture* arrowTexture_ = nullptr;  // the arrow at its own size over a zoomed view
  ScreenImage arrow_;
  int arrowTextureWidth_ = 0, arrowTextureHeight_ = 0;

  bool fullscreen_ = false;
  bool borderless_ = false;  // full screen made by hand
  SDL_Rect windowed_{0, 0, 0, 0};
};

}  // namespace pc
