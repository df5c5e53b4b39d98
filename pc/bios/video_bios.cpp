#include "pc/bios/video_bios.h"
#include "pc/core/machine.h"
namespace pc {
VideoBios::VideoBios(Machine& machine) : machine_(machine) {}
}  // namespace pc
