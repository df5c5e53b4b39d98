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
#include "pc/core/host.h"
#include "pc/core/memory.h"
#include "pc/dos/dos.h"
#include "pc/exit_guard.h"
#include "pc/host_ports.h"
#include "pc/keyboard/keyboard_bios.h"
#include "pc/mouse/mouse_driver.h"
#include "pc/mouse/pointer_inbox.h"
#include "pc/vga/vga.h"

namespace pc {

// The PC's hardware settings, and what DOS is given at start (memory, drives, command line).
struct MachineSettings : DosSettings {
  AdapterKind adapter = AdapterKind::Vga;
  bool mouseInstalled = true;
  int floppyDrives = 2;         // 0..4, in the BIOS equipment word
  bool monochromeText = false;  // equipment word bits 4-5 = 11b, text memory at B000h
};

// The services reach the host through the machine, which passes each call on to the host
// attached now (a test swaps hosts in mid-run). The host reaches the machine only through
// the ports: input goes to the keyboard buffer and the mouse driver's inbox, the display
// source shows the adapter and the pointer.
class Machine final : public Host, private InputSink, private DisplaySource {
 public:
  explicit Machine(const MachineSettings& settings = {}, Host* host = nullptr);
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  const MachineSettings& Settings() const { return settings_; }
  Host& host() { return *host_; }
  void SetHost(Host* host) { host_ = host ? host : &nullHost_; }
  // What a host is attached to.
  HostPorts Ports() { return HostPorts{*this, *this, clock, exitGuard}; }

  void Sync() override { host_->Sync(); }
  void Bell() override { host_->Bell(); }
  void ConsoleText(uint8_t cp437) override { host_->ConsoleText(cp437); }
  void FileClosed(char drive) override { host_->FileClosed(drive); }

  // INT 11h: the BIOS equipment word (also at 0040h:0010h in memory).
  uint16_t EquipmentWord() const;

 private:
  void MovePointer(int x, int y) override { pointerInbox_.Move(x, y); }
  void PressButtons(uint16_t buttons) override { pointerInbox_.Press(buttons); }
  void ReleaseButtons(uint16_t buttons) override { pointerInbox_.Release(buttons); }
  void TypeKey(Key key) override { keyboard.Push(key); }
  const Vga& Adapter() const override { return vga; }
  PointerShown Pointer() const override {
    return PointerShown{mouse.PointerVisible(), mouse.X(), mouse.Y()};
  }
  void RowsShown() override { vga.ClearChangedRows(); }

  MachineSettings settings_;
  NullHost nullHost_;
  Host* host_;
  PointerInbox pointerInbox_;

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
