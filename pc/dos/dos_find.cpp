// The disk transfer area (1Ah, 2Fh) and find-first/find-next (4Eh, 4Fh).
// The search state lives in the first 21 bytes of the record, as on a PC, so a program
// may run several searches with different records:
//   0 drive (0 = A:), 1-11 pattern in directory form, 12 attribute mask,
//   13-16 index of the next entry (32 bits, so a search of any folder ends),
//   17-18 which folder (an index into the folders searched so far in this run), 19-20 zero.
// Entries come in the order of their DOS names, "." and ".." first in subdirectories.
#include <algorithm>
#include <array>
#include <cstring>

#include "pc/core/byte_order.h"
#include "pc/dos/dos_impl.h"

namespace pc {
namespace {

// DOS's own search state in the record; what a program reads is in dos.h (dta::).
constexpr size_t kStateDrive = 0, kStatePattern = 1, kStateMask = 12, kStateIndex = 13,
                 kStateFolder = 17;
constexpr size_t kRecordAttribute = dta::kAttribute, kRecordTime = dta::kTime,
                 kRecordDate = dta::kDate, kRecordSize = dta::kSize, kRecordName = dta::kName,
                 kRecordNameSize = dta::kNameBytes;

}  // namespace

// --- 1Ah: set disk transfer area -------------------------------------------------------
void Dos::SetDta(uint8_t* dta) {
  impl_->BeginCall();
  impl_->dta = dta ? dta : impl_->memory.At(PspSegment(), 0x80);
}

// --- 2Fh: get disk transfer area -------------------------------------------------------
uint8_t* Dos::GetDta() const {
  impl_->BeginCall();
  return impl_->dta;
}

// --- 4Eh: find first ----------------------------------------------------------------------
// Normal, read-only and archive entries always match; hidden, system and directory
// entries only when the mask asks for them. A mask of only the volume bit asks for the
// volume label, and these drives have none.
DosResult<uint16_t> Dos::FindFirst(const char* pattern, uint16_t attributes) {
  impl_->BeginCall();
  impl_->FlushAll();  // the sizes found are the files' sizes
  ResolvedPath resolved;
  if (DosError error = impl_->Resolve(pattern, PathUse::Pattern, resolved); error != DosError::None)
    return {error, 0};
  if (resolved.namesDirectory) return {DosError::PathNotFound, 0};

  SearchFolder folder{resolved.drive->letter, resolved.hostParts};
  auto& folders = impl_->searchFolders;
  auto known = std::find(folders.begin(), folders.end(), folder);
  size_t folderIndex = size_t(known - folders.begin());
  if (known == folders.end()) {
    if (folders.size() > UINT16_MAX) folders.clear();
    folderIndex = folders.size();
    folders.push_back(folder);
  }

  uint8_t* dta = impl_->dta;
  std::memset(dta, 0, kDtaSize);
  dta[kStateDrive] = resolved.drive->Index();
  dosname::FcbName fcb = dosname::ToFcb(resolved.name.dos);
  std::memcpy(dta + kStatePattern, fcb.data(), fcb.size());
  dta[kStateMask] = uint8_t(attributes);
  WriteLe16(dta + kStateFolder, uint16_t(folderIndex));
  return {impl_->ContinueSearch(), 0};
}

// --- 4Fh: find next -------------------------------------------------------------------------
DosResult<uint16_t> Dos::FindNext() {
  impl_->BeginCall();
  impl_->FlushAll();
  return {impl_->ContinueSearch(), 0};
}

DosError Dos::Impl::ContinueSearch() {
  size_t folderIndex = ReadLe16(dta + kStateFolder);
  if (folderIndex >= searchFolders.size()) return DosError::NoMoreFiles;
  const SearchFolder& folder = searchFolders[folderIndex];
  Drive* drive = FindDrive(folder.drive);
  if (!drive || !drive->mounted || dta[kStateDrive] != drive->Index()) {
    return DosError::NoMoreFiles;
  }
  uint8_t mask = dta[kStateMask];
  if (mask == attr::kVolume) return DosError::NoMoreFiles;
  if (EnsureReady(*drive, false) != DosError::None) return DosError::NoMoreFiles;
  hostfs::Folder open = WalkTo(*drive, folder.hostParts);
  FolderListing* listing = open.valid() ? ListingOf(*drive, open.fd()) : nullptr;
  if (!listing) return DosError::NoMoreFiles;
  const std::vector<FolderListing::SearchEntry>& entries = listing->Sorted();
  dosname::FcbName pattern;
  std::memcpy(pattern.data(), dta + kStatePattern, pattern.size());

  // "." and ".." lead every subdirectory, then the entries by DOS name.
  static const std::array<FolderListing::Name, 2> kDotNames = {
      FolderListing::Name{".", ".", entrytag::kDirectory},
      FolderListing::Name{"..", "..", entrytag::kDirectory}};
  static const std::array<FolderListing::SearchEntry, 2> kDotEntries = {
      FolderListing::SearchEntry{&kDotNames[0], dosname::ToFcb(".")},
      FolderListing::SearchEntry{&kDotNames[1], dosname::ToFcb("..")}};
  size_t dots = folder.hostParts.empty() ? 0 : kDotEntries.size();
  size_t total = dots + entries.size();
  for (size_t i = ReadLe32(dta + kStateIndex); i < total; ++i) {
    const FolderListing::SearchEntry& candidate = i < dots ? kDotEntries[i] : entries[i - dots];
    const FolderListing::Name& entry = *candidate.name;
    bool hidden = entry.tag & entrytag::kHidden;
    uint8_t kinds = uint8_t(((entry.tag & entrytag::kDirectory) ? attr::kDirectory : 0) |
                            (hidden ? attr::kHidden : 0));
    if (kinds & ~mask) continue;
    if (!dosname::FcbMatches(pattern, candidate.fcb)) continue;
    hostfs::Description found;
    if (i < dots) {
      found = hostfs::DescribeFolder(open.fd());
    } else if (!hostfs::Describe(open.fd(), entry.host, entry.tag & entrytag::kLink,
                                 drive->rootText, found)) {
      continue;  // gone, or swapped for a link, since the folder was read
    }
    WriteLe32(dta + kStateIndex, uint32_t(i + 1));
    std::memset(dta + kRecordAttribute, 0, kDtaSize - kRecordAttribute);
    dta[kRecordAttribute] = uint8_t(found.attributes | (hidden ? attr::kHidden : 0));
    WriteLe16(dta + kRecordTime, found.time);
    WriteLe16(dta + kRecordDate, found.date);
    WriteLe32(dta + kRecordSize, found.size);
    std::memcpy(dta + kRecordName, entry.dos.data(),
                std::min(entry.dos.size(), kRecordNameSize - 1));
    return DosError::None;
  }
  WriteLe32(dta + kStateIndex, uint32_t(std::min<size_t>(total, UINT32_MAX)));
  return DosError::NoMoreFiles;
}

}  // namespace pc
