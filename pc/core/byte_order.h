#pragma once
// Numbers stored in files byte by byte: big-endian (ILBM) and little-endian (PCX, and
// everything DOS and the BIOS keep in memory). Every such number goes through these.
// The caller has checked that the bytes are there.
#include <cstdint>

namespace pc {

constexpr uint16_t ReadBe16(const uint8_t* p) {
  return uint16_t((p[0] << 8) | p[1]);
}
constexpr uint32_t ReadBe32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
constexpr uint16_t ReadLe16(const uint8_t* p) {
  return uint16_t(p[0] | (p[1] << 8));
}
constexpr uint32_t ReadLe32(const uint8_t* p) {
  return uint32_t(ReadLe16(p)) | (uint32_t(ReadLe16(p + 2)) << 16);
}
constexpr void WriteLe16(uint8_t* p, uint16_t value) {
  p[0] = uint8_t(value);
  p[1] = uint8_t(value >> 8);
}
constexpr void WriteLe32(uint8_t* p, uint32_t value) {
  WriteLe16(p, uint16_t(value));
  WriteLe16(p + 2, uint16_t(value >> 16));
}

}  // namespace pc
