#pragma once
// What the assemblers made of the converter's output, read back: the bytes under each
// public symbol of an object file or program. ELF and COFF go through binutils (nm for
// the symbols' addresses, objcopy for the .data section); 16-bit OMF objects, which
// binutils does not read, through a small reader of the records nasm writes (LNAMES,
// SEGDEF, PUBDEF, LEDATA).
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

#include "tests/converter/converter_fixture.h"

namespace convtest {

// Runs `command` in a shell inside `folder`; its exit status (-1 when it did not run).
inline int Shell(const fs::path& folder, const std::string& command) {
  int status = std::system(("cd '" + folder.string() + "' && " + command).c_str());
  return status == -1 ? -1 : WEXITSTATUS(status);
}

// The bytes of every global symbol of `object`'s .data section, from its address up to
// the next symbol or the section's end.
inline std::map<std::string, Bytes> DataSymbols(const fs::path& folder, const std::string& object) {
  std::map<std::string, Bytes> symbols;
  if (Shell(folder, "nm --defined-only " + object + " > NM.TXT && objdump -h " + object +
                        " > SECTIONS.TXT && objcopy -O binary -j .data " + object + " DATA.BIN") !=
      0)
    return symbols;
  const Bytes data = ReadFile(folder / "DATA.BIN");
  // The section's address: 0 in an object, wherever the linker put it in a program.
  uint64_t base = UINT64_MAX;
  std::istringstream sections(ReadText(folder / "SECTIONS.TXT"));
  std::string line;
  while (std::getline(sections, line)) {
    std::istringstream fields(line);
    std::string number, name, size, address;
    if (fields >> number >> name >> size >> address && name == ".data")
      base = std::stoull(address, nullptr, 16);
  }
  std::map<uint64_t, std::string> byAddress;
  std::istringstream lines(ReadText(folder / "NM.TXT"));
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string address, type, name;
    if (!(fields >> address >> type >> name)) continue;
    if (type == "D" || type == "R") byAddress[std::stoull(address, nullptr, 16)] = name;
  }
  if (base == UINT64_MAX) return symbols;
  for (auto it = byAddress.begin(); it != byAddress.end(); ++it) {
    auto next = std::next(it);
    if (it->first < base) continue;
    uint64_t begin = it->first - base;
    uint64_t end = next == byAddress.end() ? data.size() : next->first - base;
    if (begin <= end && end <= data.size())
      symbols[it->second] = Bytes(data.begin() + long(begin), data.begin() + long(end));
  }
  return symbols;
}

// An OMF object as nasm -f obj writes it.
struct OmfObject {
  std::map<std::string, uint32_t> segmentLengths;  // by segment name
  std::map<std::string, std::string> classes;      // segment name -> class name
  std::map<std::string, Bytes> symbols;            // public name -> bytes to the next one
  bool ok = false;
};

inline OmfObject ReadOmf(const Bytes& file) {
  OmfObject object;
  std::vector<std::string> names{""};     // LNAMES, from index 1
  std::vector<std::string> segments{""};  // SEGDEF names, from index 1
  std::map<std::string, Bytes> contents;  // segment name -> its bytes
  std::vector<std::pair<std::string, std::pair<std::string, uint32_t>>> publics;
  size_t at = 0;
  while (at + 3 <= file.size()) {
    const uint8_t type = file[at];
    const size_t length = file[at + 1] | file[at + 2] << 8;
    if (at + 3 + length > file.size() || length == 0) return object;
    const uint8_t* p = &file[at + 3];
    const uint8_t* end = p + length - 1;  // the checksum byte is last
    const bool wide = type & 1;
    auto index = [&]() -> uint16_t {
      uint16_t i = *p++;
      if (i & 0x80) i = uint16_t((i & 0x7F) << 8 | *p++);
      return i;
    };
    auto offset = [&]() -> uint32_t {
      uint32_t o = p[0] | p[1] << 8;
      if (wide) o |= uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
      p += wide ? 4 : 2;
      return o;
    };
    switch (type & 0xFE) {
      case 0x96:  // LNAMES
        while (p < end) {
          size_t n = *p++;
          names.emplace_back(reinterpret_cast<const char*>(p), n);
          p += n;
        }
        break;
      case 0x98: {  // SEGDEF
        uint8_t attributes = *p++;
        if ((attributes >> 5) == 0) p += 3;  // absolute: frame and offset
        uint32_t size = offset();
        if (attributes & 0x02) size = wide ? 0 : 0x10000;  // the "big" bit
        uint16_t name = index(), className = index();
        if (name >= names.size() || className >= names.size()) return object;
        segments.push_back(names[name]);
        object.segmentLengths[names[name]] = size;
        object.classes[names[name]] = names[className];
        break;
      }
      case 0x90: {  // PUBDEF
        uint16_t group = index(), segment = index();
        if (segment == 0) p += 2;
        (void)group;
        if (segment >= segments.size()) return object;
        while (p < end) {
          size_t n = *p++;
          std::string name(reinterpret_cast<const char*>(p), n);
          p += n;
          uint32_t where = offset();
          index();  // type
          publics.push_back({name, {segments[segment], where}});
        }
        break;
      }
      case 0xA0: {  // LEDATA
        uint16_t segment = index();
        uint32_t where = offset();
        if (segment >= segments.size()) return object;
        Bytes& bytes = contents[segments[segment]];
        if (bytes.size() < where + size_t(end - p)) bytes.resize(where + size_t(end - p));
        std::copy(p, end, bytes.begin() + long(where));
        break;
      }
      default:
        break;
    }
    at += 3 + length;
  }
  // Each public's bytes run to the next public in its segment or the segment's end.
  for (const auto& [name, place] : publics) {
    const auto& [segment, where] = place;
    uint32_t stop = object.segmentLengths[segment];
    for (const auto& other : publics)
      if (other.second.first == segment && other.second.second > where)
        stop = std::min(stop, other.second.second);
    const Bytes& bytes = contents[segment];
    if (stop > bytes.size() || where > stop) return object;
    object.symbols[name] = Bytes(bytes.begin() + long(where), bytes.begin() + long(stop));
  }
  object.ok = true;
  return object;
}

}  // namespace convtest
