// The disk transfer area (1Ah, 2Fh) and find-first/find-next (4Eh, 4Fh).
// The search state lives in the first 21 bytes of the record, as on a PC, so a program
// may run several searches with different records:
//   0 drive (0 = A:), 1-11 pattern in directory form, 12 attribute mask,
//   13-14 index of the next entry, 15-16 which folder (an index into the folders
//   searched so far in this run), 17-20 zero.
// Entries come in the order of their DOS names, "." and ".." first in subdirectories.
#include <algorithm>
#include <cstring>

#include "pc/dos/dos_impl.h"

namespace pc {
namespace {

constexpr size_t kStateDrive = 0, kStatePattern = 1, kStateMask = 12, kStateIndex = 13,
                 kStateFolder = 15, kRecordAttribute = 21, kRecordTime = 22, kRecordDate = 24,
                 kRecordSize = 26, kRecordName = 30, kRecordNameSize = 13;
constexpr uint8_t kFilteredAttributes = attr::kHidden | attr::kSystem | attr::kDirectory;

uint16_t GetWord(const uint8_t* p) {
  return uint16_t(p[0] | p[1] << 8);
}

void PutWord(uint8_t* p, uint16_t value) {
  p[0] = uint8_t(value);
  p[1] = uint8_t(value >> 8);
}

}  // namespace

// --- 1Ah: set disk transfer area -------------------------------------------------------
void Dos::SetDta(uint8_t* dta) {
  impl_->Charge(cost::kDosCall);
  impl_->dta = dta ? dta : impl_->machine.memory.At(PspSegment(), 0x80);
}

// --- 2Fh: get disk transfer area -------------------------------------------------------
uint8_t* Dos::GetDta() const {
  impl_->Charge(cost::kDosCall);
  return impl_->dta;
}

// --- 4Eh: find first ----------------------------------------------------------------------
// Normal, read-only and archive entries always match; hidden, system and directory
// entries only when the mask asks for them. A mask of only the volume bit asks for the
// volume label, and these drives have none.
DosResult<uint16_t> Dos::FindFirst(const char* pattern, uint16_t attributes) {
  impl_->Charge(cost::kDosCall);
  ResolvedPath resolved;
  if (uint16_t error = impl_->Resolve(pattern, PathUse::Pattern, resolved)) return {error, 0};
  if (resolved.namesDirectory) return {doserr::kPathNotFound, 0};
  std::error_code error;
  if (!std::filesystem::is_directory(resolved.Folder(), error)) return {doserr::kPathNotFound, 0};

  SearchFolder folder{resolved.drive->letter, resolved.hostParts};
  auto& folders = impl_->searchFolders;
  auto known = std::find(folders.begin(), folders.end(), folder);
  size_t folderIndex = size_t(known - folders.begin());
  if (known == folders.end()) {
    if (folders.size() > UINT16_MAX) folders.clear();
    folderIndex = folders.size();
    folders.push_back(folder);
  }
  impl_->listing.folder = SIZE_MAX;  // a new search sees the folder as it is now

  uint8_t* dta = impl_->dta;
  std::memset(dta, 0, kDtaSize);
  dta[kStateDrive] = resolved.drive->Index();
  dosname::FcbName fcb = dosname::ToFcb(resolved.name.dos);
  std::memcpy(dta + kStatePattern, fcb.data(), fcb.size());
  dta[kStateMask] = uint8_t(attributes);
  PutWord(dta + kStateFolder, uint16_t(folderIndex));
  return {impl_->ContinueSearch(), 0};
}

// --- 4Fh: find next -------------------------------------------------------------------------
DosResult<uint16_t> Dos::FindNext() {
  impl_->Charge(cost::kDosCall);
  return {impl_->ContinueSearch(), 0};
}

uint16_t Dos::Impl::ContinueSearch() {
  size_t folderIndex = GetWord(dta + kStateFolder);
  if (folderIndex >= searchFolders.size()) return doserr::kNoMoreFiles;
  const SearchFolder& folder = searchFolders[folderIndex];
  Drive* drive = FindDrive(folder.drive);
  if (!drive || !drive->mounted || dta[kStateDrive] != drive->Index()) {
    return doserr::kNoMoreFiles;
  }
  uint8_t mask = dta[kStateMask];
  if (mask == attr::kVolume) return doserr::kNoMoreFiles;

  if (listing.folder != folderIndex || listing.generation != generation) {
    listing.entries = ListHostDirectory(HostFolder(*drive, folder.hostParts), drive->root,
                                        !folder.hostParts.empty());
    listing.folder = folderIndex;
    listing.generation = generation;
  }
  dosname::FcbName pattern;
  std::memcpy(pattern.data(), dta + kStatePattern, pattern.size());

  for (size_t i = GetWord(dta + kStateIndex); i < listing.entries.size(); ++i) {
    const DirEntry& entry = listing.entries[i];
    if (entry.attributes & kFilteredAttributes & ~mask) continue;
    if (!dosname::FcbMatches(pattern, entry.fcb)) continue;
    PutWord(dta + kStateIndex, uint16_t(i + 1));
    std::memset(dta + kRecordAttribute, 0, kDtaSize - kRecordAttribute);
    dta[kRecordAttribute] = entry.attributes;
    PutWord(dta + kRecordTime, entry.time);
    PutWord(dta + kRecordDate, entry.date);
    PutWord(dta + kRecordSize, uint16_t(entry.size));
    PutWord(dta + kRecordSize + 2, uint16_t(entry.size >> 16));
    std::memcpy(dta + kRecordName, entry.dosName.data(),
                std::min(entry.dosName.size(), kRecordNameSize - 1));
    return doserr::kNone;
  }
  PutWord(dta + kStateIndex, uint16_t(std::min<size_t>(listing.entries.size(), UINT16_MAX)));
  return doserr::kNoMoreFiles;
}

}  // namespace pc
