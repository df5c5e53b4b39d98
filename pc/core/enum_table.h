#pragma once
// Constant tables keyed by an enum, one entry for every value: messages for statuses,
// answers for refusals. The entries are given with their keys, in the enum's order, and
// a table with a value missing, doubled or out of place does not compile.
//
// The enum's values run without gaps from its first to its last; beside the enum, a
// function found by argument lookup names them:
//
//   enum class Refusal : uint8_t { NotIlbm, Compressed };
//   constexpr pc::EnumBounds<Refusal> Bounds(Refusal) {
//     return {Refusal::NotIlbm, Refusal::Compressed};
//   }
//
//   constexpr pc::EnumTable<Refusal, const char*> kTexts{
//       {Refusal::NotIlbm, "..."},
//       {Refusal::Compressed, "..."},
//   };
#include <array>
#include <cstddef>
#include <initializer_list>

namespace pc {

template <typename Enum>
struct EnumBounds {
  Enum first, last;
};

namespace detail {
// Not constexpr: reaching it while a table is built stops the compilation here.
inline void EnumTableEntryMissingOrOutOfOrder() {}
}  // namespace detail

template <typename Enum, typename Value>
class EnumTable {
 public:
  static constexpr size_t kFirst = size_t(Bounds(Enum{}).first);
  static constexpr size_t kSize = size_t(Bounds(Enum{}).last) - kFirst + 1;

  struct Entry {
    Enum key;
    Value value;
  };

  consteval EnumTable(std::initializer_list<Entry> entries) {
    if (entries.size() != kSize) detail::EnumTableEntryMissingOrOutOfOrder();
    size_t index = 0;
    for (const Entry& entry : entries) {
      if (size_t(entry.key) != kFirst + index) detail::EnumTableEntryMissingOrOutOfOrder();
      values_[index++] = entry.value;
    }
  }

  constexpr const Value& operator[](Enum key) const { return values_[size_t(key) - kFirst]; }
  constexpr const std::array<Value, kSize>& Values() const { return values_; }

 private:
  std::array<Value, kSize> values_{};
};

}  // namespace pc
