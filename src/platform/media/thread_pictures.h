#pragma once

#include <memory>

#include "platform/media/texture_cache.h"

namespace quibo {

/// The decoded pictures of the calling thread, for the platforms it makes one after another (a
/// verifier's replays decode each picture once). They live as long as the thread; when it ends, what
/// SDL kept for a thread it did not start (its error text) goes with them.
std::shared_ptr<TextureCache> threadPictures();

}  // namespace quibo
