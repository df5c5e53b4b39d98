#include "pc/mouse/mouse_driver.h"
#include "pc/core/machine.h"
namespace pc {
MouseDriver::MouseDriver(Machine& machine) : machine_(machine) {}
}  // namespace pc
