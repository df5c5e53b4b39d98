#pragma once
// One PC per program run: it owns the clock, conventional memory, the VGA adapter and
// the BIOS, mouse and DOS services. Nothing here is global, so a test builds a fresh
// Machine, runs a program or a piece of one on it, and inspects what it left.
#include <cstdint>
#include <string>
#include <vector>

#include "pc/bios/video_bios.h"
#include "pc/core/clock.h"
#include "pc/core/discard_port.h"
#include "pc/core/exit_guard.h"
#include "pc/core/host_link.h"
#include "pc/core/memory.h"
#include "pc/dos/dos.h"
#include "pc/host.h"
#include "pc/keyboard/keyboard_bios.h"
#include "pc/mouse/mouse_driver.h"
#include "pc/vga/vga.h"

namespace pc {

// The PC's hardware settings, and what DOS is given at start (memory, drives, command line).
struct MachineSettings : DosSettings {
  AdapterKind adapter = AdapterKind::Vga;
  bool mouseInstalled = true;
  int floppyDrives = 2;         // 0..4, in the BIOS equipment word
  bool monochromeText = false;  // equipment word bits 4-5 = 11b, text memory at B000h
};

// The services reach the host through the machine's HostLink side, which passes the
// machine itself on to the host.
class Machine final : public HostLink {
 public:
  explicit Machine(const MachineSettings& settings = {}, Host* host = nullptr);
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  const MachineSettings& Settings() const { return settings_; }
  Host& host() { return *host_; }
  void SetHost(Host* host) { host_ = host ? host : &nullHost_; }
  // An input poll: the host delivers input, shows a frame, paces the clock.
  void Sync() override { host_->Sync(*this); }
  void Bell() override { host_->Bell(*this); }
  void ConsoleText(uint8_t cp437) override { host_->ConsoleText(*this, cp437); }
  void FileClosed(char drive) override { host_->FileClosed(*this, drive); }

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
  DiscardPort discards;  // where the program tells what it is about to throw away
};

}  // namespace pc
