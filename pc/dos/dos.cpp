#include "pc/dos/dos.h"
#include "pc/core/machine.h"
namespace pc {
struct Dos::Impl {};
Dos::Dos(Machine&) : impl_(std::make_unique<Impl>()) {}
Dos::~Dos() = default;
}  // namespace pc
