#pragma once
// One PC per program run: it owns the clock, conventional memory, the VGA adapter and
// the BIOS, mouse and DOS services. Nothing here is global, so a test builds a fresh
// Machine, runs a program or a piece of one on it, and inspects what it left.
#include <cstdint>
#include <string>
#include <vector>

#include "pc/bios/video_bios.h"
#include "pc/core/clock.h"
#include "pc/core/exit_guard.h"
#include "pc/core/host.h"
#include "pc/core/memory.h"
#include "pc/dos/dos.h"
#include "pc/keyboard/keyboard_bios.h"
#include "pc/mouse/mouse_driver.h"
#include "pc/vga/vga.h"

namespace pc {

struct MachineSettings {
  AdapterKind adapter = AdapterKind::Vga;
  bool mouseInstalled = true;
  int floppyDrives = 2;         // 0..4, in the BIOS equipment word
  bool monochromeText = false;  // equipment word bits 4-5 = 11b, text memory at B000h
  // Memory: the program's PSP sits at pspSegment and DOS's memory ends at topSegment;
  // everything between belongs to the program's own block at start (as DOS gives an
  // .EXE), about 600 KiB by default.
  uint16_t pspSegment = 0x0800;
  uint16_t topSegment = 0xA000;
  // Drives: when none is given, C: is the working directory.
  std::vector<DriveMount> drives;
  char startDrive = 'C';
  // The words of the command line; DOS builds the command tail from them.
  std::vector<std::string> arguments;
};

class Machine {
 public:
  explicit Machine(const MachineSettings& settings = {}, Host* host = nullptr);
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  const MachineSettings& Settings() const { return settings_; }
  Host& host() { return *host_; }
  void SetHost(Host* host) { host_ = host ? host : &nullHost_; }
  // An input poll: the host delivers input, shows a frame, paces the clock.
  void Sync() { host_->Sync(*this); }

  // INT 11h: the BIOS equipment word (also at 0040h:0010h in memory).
  uint16_t EquipmentWord() const;

 private:
  MachineSettings settings_;
  NullHost nullHost_;
  Host* host_;

 public:
  Clock clock;
  ConventionalMemory memory;
  Vga vga;
  VideoBios video;
  KeyboardBios keyboard;
  MouseDriver mouse;
  Dos dos;
  ExitGuard exitGuard;
};

}  // namespace pc
