#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace quibo {

/// FNV-1a, 64 bits, over the bytes of the values added: what a value is made of, in memory order
/// (the same on every little-endian build). Text adds its characters (a std::string too, never the
/// bytes of the string object).
class FnvHash {
 public:
  template <typename T>
    requires std::is_trivially_copyable_v<T>
  void add(const T& value) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    for (unsigned char b : bytes) hash_ = (hash_ ^ b) * 1099511628211ull;
  }
  void add(std::string_view s) {
    for (unsigned char b : s) hash_ = (hash_ ^ b) * 1099511628211ull;
  }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 1469598103934665603ull;
};

}  // namespace quibo
