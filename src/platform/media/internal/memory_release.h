#pragma once

namespace quibo {

/// Hands the allocator's free memory back to the system: after a scene load and its first frames,
/// the pictures decoded and prepared for it leave many megabytes free inside the heap (glibc keeps
/// them for reuse, and only trims the top of each heap). Does nothing where the allocator has no such
/// call.
void returnFreeMemory();

}  // namespace quibo
