#pragma once

// One fuzz target per input the game reads from outside. Each target is a plain function over the
// input's bytes that drives the game's own code and checks the promises that code makes; it never
// re-implements the code under test. The same functions serve libFuzzer (built with clang, one
// executable per target) and the corpus replay of the normal test suite (any compiler).

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace quibo::fuzz {

using Bytes = std::span<const std::uint8_t>;

/// The bytes as the game reads a text file: unchanged, NUL bytes and invalid UTF-8 included.
inline std::string_view asText(Bytes bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

/// Called when the code under test breaks a promise. The default prints `what` and aborts, which
/// libFuzzer reports as a crash and saves the input; the corpus replay records it instead.
using FailureHandler = void (*)(const char* what);
void setFailureHandler(FailureHandler handler);
/// Reports `what` through the failure handler unless `holds`.
void expect(bool holds, const char* what);

/// The packaged sprite catalogue "Quibo.json" (and its working copy "db").
void catalogue(Bytes input);
/// The downloaded update manifest "Update.json".
void manifest(Bytes input);
/// A cached sprite file: the PNG header gate and the texture cache in front of the decoder.
void image(Bytes input);
/// An address handed to the system (the community link, the store link).
void url(Bytes input);
/// The `--input` script of the command line.
void inputScript(Bytes input);

}  // namespace quibo::fuzz

// Defines libFuzzer's entry point for `target` in the fuzzer executables (QUIBO_LIBFUZZER), and
// nothing elsewhere, so that every target can be linked into one replay program.
#ifdef QUIBO_LIBFUZZER
#define QUIBO_FUZZ_ENTRY(target)                                                        \
  extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { \
    target(quibo::fuzz::Bytes(data, size));                                             \
    return 0;                                                                           \
  }
#else
#define QUIBO_FUZZ_ENTRY(target)
#endif
