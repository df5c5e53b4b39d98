// Numbers kept byte by byte: both orders, 16 and 32 bits, read and written.
#include "pc/core/byte_order.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace pc {
namespace {

// Checks the byte-order readers and writers on fixed four-byte cases: each case gives its bytes
// and the values they read as in both orders at 16 and 32 bits, and the little-endian writes must
// rebuild those bytes.
struct OrderCase {
  std::array<uint8_t, 4> bytes;
  uint16_t be16, le16;
  uint32_t be32, le32;
};

TEST(ByteOrder, ReadsAndWritesBothOrders) {
  const OrderCase cases[] = {
      {{0x12, 0x34, 0x56, 0x78}, 0x1234, 0x3412, 0x12345678u, 0x78563412u},
      {{0xFF, 0x80, 0x01, 0xFE}, 0xFF80, 0x80FF, 0xFF8001FEu, 0xFE0180FFu},  // high bits kept
      {{0x00, 0x00, 0x00, 0x80}, 0x0000, 0x0000, 0x00000080u, 0x80000000u},
  };
  for (const OrderCase& c : cases) {
    EXPECT_EQ(ReadBe16(c.bytes.data()), c.be16);
    EXPECT_EQ(ReadLe16(c.bytes.data()), c.le16);
    EXPECT_EQ(ReadBe32(c.bytes.data()), c.be32);
    EXPECT_EQ(ReadLe32(c.bytes.data()), c.le32);

    // The 0xAA filler shows that the 16-bit write touches only the first two bytes.
    std::array<uint8_t, 4> written{0xAA, 0xAA, 0xAA, 0xAA};
    WriteLe16(written.data(), c.le16);
    EXPECT_EQ(written, (std::array<uint8_t, 4>{c.bytes[0], c.bytes[1], 0xAA, 0xAA}));
    // Writing le32 must restore all four bytes: 0x78563412 gives 12 34 56 78.
    WriteLe32(written.data(), c.le32);
    EXPECT_EQ(written, c.bytes);
  }
}

}  // namespace
}  // namespace pc
