#pragma once
// Conventional memory: one 640 KiB array. A segment is an index into it in units of
// 16 bytes (segment * 16 + offset), so blocks that DOS hands out are real places that
// both the programs and the tests can look at.
#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace pc {

constexpr uint32_t kConventionalBytes = 640 * 1024;
constexpr uint32_t kConventionalParagraphs = kConventionalBytes / 16;

struct FarPointer {
  uint16_t offset = 0;
  uint16_t segment = 0;
  bool operator==(const FarPointer&) const = default;
  uint32_t Packed() const { return (uint32_t(segment) << 16) | offset; }
};

class ConventionalMemory {
 public:
  ConventionalMemory() { bytes_.fill(0); }
  // Linear address of segment:offset. Real mode wraps at 1 MiB; here anything past
  // 640 KiB is outside the machine and a programming error.
  static uint32_t Linear(uint16_t segment, uint32_t offset) {
    return uint32_t(segment) * 16u + offset;
  }
  uint8_t* At(uint16_t segment, uint32_t offset = 0) {
    uint32_t a = Linear(segment, offset);
    if (a >= kConventionalBytes) throw std::out_of_range("address beyond conventional memory");
    return bytes_.data() + a;
  }
  const uint8_t* At(uint16_t segment, uint32_t offset = 0) const {
    return const_cast<ConventionalMemory*>(this)->At(segment, offset);
  }
  uint8_t* data() { return bytes_.data(); }
  static constexpr size_t size() { return kConventionalBytes; }

 private:
  std::array<uint8_t, kConventionalBytes> bytes_;
};

}  // namespace pc
