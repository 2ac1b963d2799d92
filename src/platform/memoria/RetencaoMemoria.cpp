/*
 * Sets both glibc thresholds explicitly, which also stops the allocator from adjusting them
 * itself.
 */
#include "platform/memoria/RetencaoMemoria.h"

#include <malloc.h>

namespace platform::memoria {

void ReterMemoriaLiberada() {
  constexpr int kMiB = 1024 * 1024;
  (void)mallopt(M_MMAP_THRESHOLD, 32 * kMiB);
  (void)mallopt(M_TRIM_THRESHOLD, 64 * kMiB);
}

}  // namespace platform::memoria
