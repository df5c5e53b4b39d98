#pragma once
// Numbers stored in files byte by byte: big-endian (ILBM) and little-endian (PCX, and
// everything DOS keeps in memory). The caller has checked that the bytes are there.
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
constexpr void WriteLe16(uint8_t* p, uint16_t value) {
  p[0] = uint8_t(value);
  p[1] = uint8_t(value >> 8);
}

}  // namespace pc
