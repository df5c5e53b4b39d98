#pragma once
// The outcome of an operation that gives a value or fails with a named reason: either
// the value or the error, never both, so a success carries no leftover status.
//
//   pc::Result<Layout, Refusal> Parse(...) {
//     if (bad) return pc::Failure{Refusal::NotIlbm};
//     return layout;
//   }
#include <cassert>
#include <optional>
#include <utility>
#include <variant>

namespace pc {

template <typename E>
struct Failure {
  E error;
};
template <typename E>
Failure(E) -> Failure<E>;

template <typename T, typename E>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(Failure<E> failure) : state_(std::in_place_index<1>, failure.error) {}

  bool ok() const { return state_.index() == 0; }
  const T& value() const {
    assert(ok());
    return *std::get_if<0>(&state_);
  }
  T& value() {
    assert(ok());
    return *std::get_if<0>(&state_);
  }
  E error() const {
    assert(!ok());
    return *std::get_if<1>(&state_);
  }

 private:
  std::variant<T, E> state_;
};

// Success without a value.
template <typename E>
class [[nodiscard]] Result<void, E> {
 public:
  Result() = default;
  Result(Failure<E> failure) : error_(failure.error) {}

  bool ok() const { return !error_.has_value(); }
  E error() const {
    assert(!ok());
    return *error_;
  }

 private:
  std::optional<E> error_;
};

}  // namespace pc
