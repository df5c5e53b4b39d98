// The DOS state, memory (48h, 49h, 4Ah) and the process: PSP, command tail, 4Ch.
#include "pc/dos/dos.h"

#include <unistd.h>

#include <cctype>
#include <cstring>
#include <vector>

#include "pc/core/ascii.h"
#include "pc/core/byte_order.h"
#include "pc/core/exits.h"
#include "pc/dos/dos_impl.h"

namespace pc {
namespace {

constexpr uint32_t kPspTopOfMemory = 0x02, kPspCriticalVector = 0x12, kPspJftSize = 0x32,
                   kPspDosCall = 0x50, kPspTail = 0x80;
constexpr size_t kMaxTailText = 126;  // length byte, text, CR within 128 bytes

}  // namespace

Dos::Impl::Impl(Dos& dos, Clock& clock, ConventionalMemory& memory, VideoBios& video, Host& link,
                const DosSettings& settings)
    : dos(dos),
      clock(clock),
      memory(memory),
      video(video),
      link(link),
      arena(memory, settings.pspSegment, settings.topSegment) {}

Dos::Dos(Clock& clock, ConventionalMemory& memory, VideoBios& video, Host& link,
         const DosSettings& settings)
    : impl_(std::make_unique<Impl>(*this, clock, memory, video, link, settings)) {
  uint16_t psp = impl_->arena.ProgramSegment();

  // The critical-error vector starts at DOS's own handler, which answers Fail.
  FarPointer defaultHandler{dosconst::kDefaultCriticalOffset, dosconst::kRomSegment};
  SetVector(dosconst::kCriticalVector, defaultHandler);

  uint8_t* pspBytes = memory.At(psp);
  std::memset(pspBytes, 0, 0x100);
  pspBytes[0] = 0xCD;  // INT 20h
  pspBytes[1] = 0x20;
  WriteLe16(pspBytes + kPspTopOfMemory, settings.topSegment);
  WriteLe16(pspBytes + kPspCriticalVector, defaultHandler.offset);
  WriteLe16(pspBytes + kPspCriticalVector + 2, defaultHandler.segment);
  WriteLe16(pspBytes + kPspJftSize, dosconst::kHandleCount);
  pspBytes[kPspDosCall] = 0xCD;  // INT 21h, RETF
  pspBytes[kPspDosCall + 1] = 0x21;
  pspBytes[kPspDosCall + 2] = 0xCB;

  // The tail keeps the separator after the program name, as COMMAND.COM passes it.
  std::string text;
  for (const std::string& word : settings.arguments) text += " " + word;
  if (text.size() > kMaxTailText) text.resize(kMaxTailText);
  uint8_t* tail = pspBytes + kPspTail;
  tail[0] = uint8_t(text.size());
  std::memcpy(tail + 1, text.data(), text.size());
  tail[1 + text.size()] = ascii::kEnter;
  impl_->dta = tail;

  for (char letter : {'A', 'B'}) impl_->drives[letter].letter = letter;
  if (settings.drives.empty()) {
    DriveMount c;
    c.letter = 'C';
    std::error_code error;
    c.folder = std::filesystem::current_path(error);
    if (error) c.folder = ".";
    Mount(c);
  }
  for (const DriveMount& mount : settings.drives) Mount(mount);
  char start = char(std::toupper(uint8_t(settings.startDrive)));
  impl_->currentDrive = impl_->FindDrive(start) ? start : 'C';
  if (!impl_->FindDrive(impl_->currentDrive)) impl_->currentDrive = 'A';

  for (int h = 0; h < dosconst::kStandardHandles; ++h) {
    auto device = std::make_shared<OpenFile>();
    device->kind = h <= 2 ? OpenFile::Kind::Console : OpenFile::Kind::Null;
    impl_->handles[h] = std::move(device);
  }
}

Dos::~Dos() {
  impl_->CloseAll();
}

// --- 48h: allocate memory ------------------------------------------------------------
// Programs take their big buffers here after shrinking their own block.
AllocResult Dos::Allocate(uint16_t paragraphs) {
  impl_->BeginCall();
  return impl_->arena.Allocate(paragraphs);
}

// --- 49h: free memory ----------------------------------------------------------------
DosResult<uint16_t> Dos::Free(uint16_t segment) {
  impl_->BeginCall();
  return {impl_->arena.Free(segment), 0};
}

// --- 4Ah: resize a block ---------------------------------------------------------------
// The first thing both programs do: shrink the block DOS gave them at start.
AllocResult Dos::Resize(uint16_t segment, uint16_t paragraphs) {
  impl_->BeginCall();
  return impl_->arena.Resize(segment, paragraphs);
}

uint16_t Dos::PspSegment() const {
  return impl_->arena.ProgramSegment();
}

const uint8_t* Dos::CommandTail() const {
  return impl_->memory.At(PspSegment(), kPspTail);
}

// --- 4Ch: terminate --------------------------------------------------------------------
// DOS writes what is left and closes the program's files; the run unwinds to main() or
// the test harness.
void Dos::Terminate(uint8_t returnCode) {
  impl_->BeginCall();
  std::vector<char> closed;
  for (const std::shared_ptr<OpenFile>& file : impl_->handles)
    if (file && file->kind == OpenFile::Kind::Disk) closed.push_back(file->drive);
  impl_->CloseAll();
  for (char drive : closed) impl_->link.FileClosed(drive);
  throw ProgramTerminated{returnCode};
}

}  // namespace pc
