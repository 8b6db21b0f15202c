#include "platform/media/internal/memory_release.h"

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
