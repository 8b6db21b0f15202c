/*
 * Sends every failed check to one replaceable handler shared by the whole process; by default, and
 * again after a null, it prints and aborts.
 */
#include <cstdio>
#include <cstdlib>

#include "fuzz_target.h"

namespace quibo::fuzz {

namespace {
void abortWith(const char* what) {
  std::fprintf(stderr, "broken promise: %s\n", what);
  std::abort();
}
FailureHandler failureHandler = abortWith;
}  // namespace

void setFailureHandler(FailureHandler handler) { failureHandler = handler ? handler : abortWith; }

void expect(bool holds, const char* what) {
  if (!holds) failureHandler(what);
}

}  // namespace quibo::fuzz
