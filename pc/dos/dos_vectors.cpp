// Interrupt vectors (25h, 35h) and the critical-error call (INT 24h).
// The vector table is the real one at 0000:0000. Program routines that go into a vector
// get a fake far address in the ROM area; the table maps such addresses back to them.
#include <utility>

#include "pc/core/byte_order.h"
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
  impl_->BeginCall();
  return impl_->Vector(number);
}

FarPointer Dos::Impl::Vector(uint8_t number) const {
  const uint8_t* entry = memory.At(0, uint32_t(number) * 4);
  return {ReadLe16(entry), ReadLe16(entry + 2)};
}

void Dos::Impl::StoreVector(uint8_t number, FarPointer handler) {
  uint8_t* entry = memory.At(0, uint32_t(number) * 4);
  WriteLe16(entry, handler.offset);
  WriteLe16(entry + 2, handler.segment);
}

// --- 25h: set interrupt vector ----------------------------------------------------------
void Dos::SetVector(uint8_t number, FarPointer handler) {
  impl_->BeginCall();
  impl_->StoreVector(number, handler);
}

CriticalRegistration Dos::InstallCriticalHandler(CriticalHandler handler) {
  FarPointer address{impl_->nextHandlerOffset, dosconst::kRomSegment};
  impl_->nextHandlerOffset = uint16_t(impl_->nextHandlerOffset + dosconst::kHandlerSpacing);
  impl_->handlers[address.Packed()] = std::move(handler);
  CriticalRegistration registration(*this, address, impl_->Vector(dosconst::kCriticalVector));
  SetVector(dosconst::kCriticalVector, address);
  return registration;
}

// Not a DOS call of the program's: it costs no time.
void Dos::ReleaseCriticalHandler(FarPointer address, FarPointer replaced) {
  impl_->handlers.erase(address.Packed());
  if (impl_->Vector(dosconst::kCriticalVector) == address)
    impl_->StoreVector(dosconst::kCriticalVector, replaced);
}

CriticalRegistration::CriticalRegistration(CriticalRegistration&& other) noexcept
    : dos_(std::exchange(other.dos_, nullptr)),
      address_(other.address_),
      replaced_(other.replaced_) {}

CriticalRegistration& CriticalRegistration::operator=(CriticalRegistration&& other) noexcept {
  if (this != &other) {
    Release();
    dos_ = std::exchange(other.dos_, nullptr);
    address_ = other.address_;
    replaced_ = other.replaced_;
  }
  return *this;
}

CriticalRegistration::~CriticalRegistration() {
  Release();
}

void CriticalRegistration::Release() {
  if (dos_) dos_->ReleaseCriticalHandler(address_, replaced_);
  dos_ = nullptr;
}

// --- INT 24h -------------------------------------------------------------------------------
// DOS's own handler, and any address that holds no routine, answer Fail. A critical error
// inside the handler fails at once without calling it again, as DOS 3+ does.
CriticalAction Dos::RaiseCriticalError(const CriticalErrorInfo& info) {
  if (impl_->inCriticalHandler) return CriticalAction::Fail;
  auto found = impl_->handlers.find(impl_->Vector(dosconst::kCriticalVector).Packed());
  if (found == impl_->handlers.end() || !found->second) return CriticalAction::Fail;
  CriticalScope scope(impl_->inCriticalHandler);
  CriticalAction action = found->second(info);
  return action <= CriticalAction::Fail ? action : CriticalAction::Fail;
}

CriticalAction Dos::Impl::Ask(CriticalCode code, const Drive& drive, bool writing) {
  CriticalAction action = dos.RaiseCriticalError({code, drive.Index(), writing});
  // Abort ends the program as INT 23h would; DOS reports no code of the program's own.
  if (action == CriticalAction::Abort) dos.Terminate(0);
  return action;
}

DosError Dos::Impl::EnsureReady(Drive& drive, bool writing) {
  for (int retries = 0;; ++retries) {
    if (drive.mounted && drive.mount.ready) {
      // The folder is opened once; a mount whose folder was missing is tried again.
      if (!drive.rootFd.valid()) drive.rootFd = hostfs::OpenRoot(drive.rootText);
      if (drive.rootFd.valid()) return DosError::None;
    }
    CriticalAction action = Ask(dosconst::kCriticalNotReady, drive, writing);
    if (action != CriticalAction::Retry || retries >= dosconst::kCriticalRetries) {
      return DosError::FailedByCriticalHandler;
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
