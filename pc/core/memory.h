#pragma once
// Conventional memory: one 640 KiB block. A segment is an index into it in units of
// 16 bytes (segment * 16 + offset), so blocks that DOS hands out are real places that
// both the programs and the tests can look at.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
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
  // calloc hands a block this large over as fresh zero pages that the OS maps on first
  // touch, so a machine starts without writing 640 KiB of zeros.
  ConventionalMemory() : bytes_(static_cast<uint8_t*>(std::calloc(kConventionalBytes, 1))) {
    if (!bytes_) throw std::bad_alloc();
  }
  // Linear address of segment:offset. Real mode wraps at 1 MiB; here anything past
  // 640 KiB is outside the machine and a programming error.
  static uint32_t Linear(uint16_t segment, uint32_t offset) {
    return uint32_t(segment) * 16u + offset;
  }
  uint8_t* At(uint16_t segment, uint32_t offset = 0) {
    uint32_t a = Linear(segment, offset);
    if (a >= kConventionalBytes) throw std::out_of_range("address beyond conventional memory");
    return bytes_.get() + a;
  }
  const uint8_t* At(uint16_t segment, uint32_t offset = 0) const {
    return const_cast<ConventionalMemory*>(this)->At(segment, offset);
  }
  uint8_t* data() { return bytes_.get(); }
  static constexpr size_t size() { return kConventionalBytes; }

 private:
  struct Release {
    void operator()(uint8_t* bytes) const { std::free(bytes); }
  };
  std::unique_ptr<uint8_t[], Release> bytes_;
};

}  // namespace pc
