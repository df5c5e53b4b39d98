// Interrupt vectors (25h, 35h) and the critical-error call (INT 24h).
// The vector table is the real one at 0000:0000. Program routines that go into a vector
// get a fake far address in the ROM area; the table maps such addresses back to them.
#include "pc/dos/dos_impl.h"

namespace pc {
namespace {

class CriticalScope {
 public:
  explicit CriticalScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~CriticalScope() { flag_ = false; }
  CriticalScope(const CriticalScope&) = delete;
  CriticalScope& operator=(const CriticalScope&) = delete;

 private:
  bool& flag_;
};

}  // namespace

// --- 35h: get interrupt vector ----------------------------------------------------------
// Programs keep the INT 24h vector found at start and put it back at exit.
FarPointer Dos::GetVector(uint8_t number) const {
  impl_->Charge(cost::kDosCall);
  return impl_->Vector(number);
}

FarPointer Dos::Impl::Vector(uint8_t number) const {
  const uint8_t* entry = machine.memory.At(0, uint32_t(number) * 4);
  return {uint16_t(entry[0] | entry[1] << 8), uint16_t(entry[2] | entry[3] << 8)};
}

// --- 25h: set interrupt vector ----------------------------------------------------------
void Dos::SetVector(uint8_t number, FarPointer handler) {
  impl_->Charge(cost::kDosCall);
  uint8_t* entry = impl_->machine.memory.At(0, uint32_t(number) * 4);
  entry[0] = uint8_t(handler.offset);
  entry[1] = uint8_t(handler.offset >> 8);
  entry[2] = uint8_t(handler.segment);
  entry[3] = uint8_t(handler.segment >> 8);
}

FarPointer Dos::RegisterCriticalHandler(CriticalHandler handler) {
  FarPointer address{impl_->nextHandlerOffset, dosconst::kRomSegment};
  impl_->nextHandlerOffset = uint16_t(impl_->nextHandlerOffset + dosconst::kHandlerSpacing);
  impl_->handlers[address.Packed()] = std::move(handler);
  return address;
}

// --- INT 24h -------------------------------------------------------------------------------
// DOS's own handler, and any address that holds no routine, answer Fail. A critical error
// inside the handler fails at once without calling it again, as DOS 3+ does.
CriticalAction Dos::RaiseCriticalError(const CriticalErrorInfo& info) {
  if (impl_->inCriticalHandler) return CriticalAction::Fail;
  auto found = impl_->handlers.find(impl_->Vector(0x24).Packed());
  if (found == impl_->handlers.end() || !found->second) return CriticalAction::Fail;
  CriticalScope scope(impl_->inCriticalHandler);
  CriticalAction action = found->second(info);
  return action <= CriticalAction::Fail ? action : CriticalAction::Fail;
}

CriticalAction Dos::Impl::Ask(uint8_t code, const Drive& drive, bool writing) {
  CriticalAction action = dos.RaiseCriticalError({code, drive.Index(), writing});
  // Abort ends the program as INT 23h would; DOS reports no code of the program's own.
  if (action == CriticalAction::Abort) dos.Terminate(0);
  return action;
}

uint16_t Dos::Impl::EnsureReady(Drive& drive, bool writing) {
  for (int retries = 0;; ++retries) {
    if (drive.mounted && drive.mount.ready) {
      // The folder is opened once; a mount whose folder was missing is tried again.
      if (!drive.rootFd.valid()) drive.rootFd = hostfs::OpenRoot(drive.rootText);
      if (drive.rootFd.valid()) return doserr::kNone;
    }
    CriticalAction action = Ask(dosconst::kCriticalNotReady, drive, writing);
    if (action != CriticalAction::Retry || retries >= dosconst::kCriticalRetries) {
      return doserr::kFailedByCriticalHandler;
    }
  }
}

WriteCheck Dos::Impl::CheckWritable(Drive& drive, bool hostReadOnly) {
  for (int retries = 0;; ++retries) {
    if (!drive.mount.readOnly && !hostReadOnly) return WriteCheck::Proceed;
    CriticalAction action = Ask(dosconst::kCriticalWriteProtect, drive, true);
    if (action == CriticalAction::Ignore) return WriteCheck::Ignored;
    if (action != CriticalAction::Retry || retries >= dosconst::kCriticalRetries) {
      return WriteCheck::Failed;
    }
  }
}

}  // namespace pc
