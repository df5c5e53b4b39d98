#pragma once
// The window and what puts frames into it. On a renderer that works on the graphics card
// the frame is a texture that the renderer scales; on a software renderer (SDL's own, or
// OpenGL on a software rasteriser) the host scales the frame into the window's surface
// itself and hands over only the rectangles that changed. Full screen through the window
// system where it offers it, otherwise as a borderless window the size of the display;
// either way the picture is laid out again on the size SDL reports.
#include <SDL.h>

#include <string>
#include <vector>

#include "hosts/realtime/frame_scaler.h"
#include "hosts/realtime/view_layout.h"
#include "hosts/sdl/host_options.h"
#include "pc/core/result.h"
#include "pc/vga/screen_image.h"

namespace pc {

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
  // "gpu" or "software": how frames reach the screen.
  const char* PresentationName() const { return surface_ ? "software" : "gpu"; }

  // The order of the channels frames must be composed in.
  PixelLayout Layout() const { return PixelLayout{16, 8, 0, 24}; }

  // Shows `frame` (in Layout()): only the frame rectangles in `changed`, or all of it
  // after the window changed (NeedsWholeFrame).
  void Present(const ScreenImage& frame, const std::vector<Rect>& changed);
  bool NeedsWholeFrame() const { return wholeFrame_; }

  // The window changed (size, exposure, full screen): lays out again.
  void WindowEvent(const SDL_WindowEvent& event);
  void ToggleFullscreen();
  bool Fullscreen() const { return fullscreen_; }

  // A position in window coordinates to the 640 x 480 pointer space.
  PointerPosition ToPointer(int windowX, int windowY) const;
  const ViewLayout& View() const { return view_; }

 private:
  bool ChoosePresentation(RendererChoice choice);
  void Relayout();
  void PresentToSurface(const ScreenImage& frame, const std::vector<Rect>& changed);
  void PresentToRenderer(const ScreenImage& frame, const std::vector<Rect>& changed);

  ScalerChoice scalerChoice_ = ScalerChoice::Auto;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;   // the frame, at its own size
  SDL_Texture* enlarged_ = nullptr;  // the frame at the whole multiple, for the sharp scaler
  int textureWidth_ = 0, textureHeight_ = 0, enlargedScale_ = 0;
  SDL_Surface* surface_ = nullptr;  // the window's own pixels (software presentation)
  FrameScaler scaler_;
  ViewLayout view_;
  bool wholeFrame_ = true;

  bool fullscreen_ = false;
  bool borderless_ = false;  // full screen made by hand
  SDL_Rect windowed_{0, 0, 0, 0};
};

}  // namespace pc
