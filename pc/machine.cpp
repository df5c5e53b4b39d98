/*
 * Builds the services in member order, with the machine as their host, and writes the equipment
 * word into the BIOS data area.
 */
#include "pc/machine.h"

#include <filesystem>

#include "pc/bios/bios_data_area.h"
#include "pc/core/byte_order.h"

namespace pc {

Machine::Machine(const MachineSettings& settings, Host* host)
    : settings_(settings),
      host_(host ? host : &nullHost_),
      vga(clock),
      video(clock, memory, vga, *this, settings.adapter),
      keyboard(clock, *this),
      mouse(clock, video, *this, pointerInbox_, settings.mouseInstalled),
      dos(clock, memory, video, *this, settings) {
  WriteLe16(memory.At(bda::kSegment, bda::kEquipment), EquipmentWord());
}

uint16_t Machine::EquipmentWord() const {
  uint16_t word = 0;
  int floppies = settings_.floppyDrives;
  // With two floppies, bit 0 and (2 - 1) << 6 give 0x41; colour text adds 0x20, which makes 0x61.
  // Counts above 4 wrap through & 3.
  if (floppies > 0) word |= 0x0001 | uint16_t(((floppies - 1) & 3) << 6);
  word |= settings_.monochromeText ? 0x0030 : 0x0020;  // initial video mode, bits 4-5
  return word;
}

}  // namespace pc
