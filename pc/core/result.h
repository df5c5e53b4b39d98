#pragma once
// The outcome of an operation that gives a value or fails with a named reason: either
// the value or the error, never both, so a success carries no leftover status.
//
//   pc::Result<Layout, Refusal> Parse(...) {
//     if (bad) return pc::Failure{Refusal::NotIlbm};
//     auto header = ParseHeader(...);
//     if (!header.ok()) return header.failure();  // the same reason, passed on
//     return layout;
//   }
//
// Asking a result for what it does not hold (the value of a failure, the error of a
// success) stops the program in every build, not only where assertions are on: it would
// otherwise read through an empty state.
#include <cstdio>
#include <cstdlib>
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

namespace detail {
[[noreturn]] inline void ResultMisused(const char* what) {
  std::fprintf(stderr, "pc::Result: %s\n", what);
  std::abort();
}
}  // namespace detail

template <typename T, typename E>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(Failure<E> failure) : state_(std::in_place_index<1>, failure.error) {}

  bool ok() const { return state_.index() == 0; }
  const T& value() const {
    if (!ok()) detail::ResultMisused("value() of a failure");
    return *std::get_if<0>(&state_);
  }
  T& value() {
    if (!ok()) detail::ResultMisused("value() of a failure");
    return *std::get_if<0>(&state_);
  }
  E error() const {
    if (ok()) detail::ResultMisused("error() of a success");
    return *std::get_if<1>(&state_);
  }
  // The failure, to be returned as it is from a function with another value type.
  Failure<E> failure() const { return Failure<E>{error()}; }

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
    if (ok()) detail::ResultMisused("error() of a success");
    return *error_;
  }
  Failure<E> failure() const { return Failure<E>{error()}; }

 private:
  std::optional<E> error_;
};

}  // namespace pc
