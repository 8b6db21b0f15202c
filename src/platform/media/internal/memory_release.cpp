#include "platform/media/internal/memory_release.h"

#include <cstdlib>  // defines __GLIBC__ when the C library is glibc: without a header first, it is not

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace quibo {

void returnFreeMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);  // every arena, the free pages inside them too
#endif
}

}  // namespace quibo
