#include "hosts/sdl/window_bell.h"

#include <cstdio>
#include <vector>

namespace pc {

namespace {

// A square wave, as the PC speaker gives it.
constexpr int kBellRate = 22050;
constexpr int kBellHertz = 800;
constexpr int kBellMilliseconds = 100;
constexpr int16_t kBellAmplitude = 4000;
constexpr uint32_t kBellQueueLimit = kBellRate;  // bytes: do not pile up more than that
// The device's own buffer still plays after the queue is empty: close well after that.
constexpr uint64_t kCloseAfterMilliseconds = 500;

// ALSA reports a missing device in several lines of its own on standard error; this
// handler, set in the library SDL is about to load, keeps them off the terminal.
extern "C" void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

void SilenceAlsa() {
  using SetHandlerFn = int (*)(void (*)(const char*, int, const char*, int, const char*, ...));
  // Loaded once for the life of the process: the handler must stay in the library SDL
  // uses, so it is never unloaded.
  void* alsa = SDL_LoadObject("libasound.so.2");
  if (!alsa) return;
  if (const auto setHandler =
          reinterpret_cast<SetHandlerFn>(SDL_LoadFunction(alsa, "snd_lib_error_set_handler")))
    setHandler(QuietAlsa);
}

}  // namespace

WindowBell::~WindowBell() {
  if (device_) SDL_CloseAudioDevice(device_);
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool WindowBell::Open() {
  if (device_) return true;
  if (unavailable_) return false;
  if (!subsystem_) {
    SilenceAlsa();
    subsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  }
  if (subsystem_) {
    SDL_AudioSpec want{};
    want.freq = kBellRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  }
  if (!device_) {
    unavailable_ = true;
    std::fprintf(stderr, "%s: no sound device, the bell stays silent\n", programName_.c_str());
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void WindowBell::Ring() {
  if (!Open() || SDL_GetQueuedAudioSize(device_) > kBellQueueLimit) return;
  std::vector<int16_t> samples(kBellRate * kBellMilliseconds / 1000);
  const int halfPeriod = kBellRate / kBellHertz / 2;
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = (int(i) / halfPeriod) % 2 ? kBellAmplitude : int16_t(-kBellAmplitude);
  SDL_QueueAudio(device_, samples.data(), uint32_t(samples.size() * sizeof(int16_t)));
  lastRing_ = SDL_GetTicks64();
}

void WindowBell::Rest() {
  if (device_ && SDL_GetQueuedAudioSize(device_) == 0 &&
      SDL_GetTicks64() - lastRing_ > kCloseAfterMilliseconds) {
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
}

}  // namespace pc
