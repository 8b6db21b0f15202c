#include "platform/platform_context.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/io/device.h"
#include "platform/io/http_client.h"
#include "platform/io/preference_store.h"
#include "platform/io/url.h"
#include "platform/media/audio.h"
#include "platform/media/internal/font_library.h"
#include "platform/media/texture_cache.h"
#include "platform/services/internal/services_database.h"

namespace quibo {

namespace {
// The living contexts of this thread, the current one last: kept by the contexts themselves, which
// their sessions own.
thread_local std::vector<PlatformContext*> living;
std::atomic<std::size_t> sessionSlotsMade{0};

template <typename T>
std::unique_ptr<T> required(std::unique_ptr<T> part, const char* name) {
  if (!part) {
    std::fprintf(stderr, "quibo: a platform context was made without its %s\n", name);
    std::abort();
  }
  return part;
}
}  // namespace

PlatformContext::PlatformContext(Parts parts)
    : io_(std::make_unique<IoWorker>(parts.ioMode)),
      paths_(std::move(parts.paths)),
      capabilities_(parts.capabilities),
      contentBase_(withTrailingSlash(std::move(parts.contentBase))),
      preferences_(required(std::move(parts.preferences), "preference store")),
      http_(required(std::move(parts.http), "HTTP client")),
      device_(required(std::move(parts.device), "device")),
      services_(std::move(parts.services)),
      textures_(parts.textures ? std::move(parts.textures) : std::make_shared<TextureCache>()),
      fonts_(std::make_unique<FontLibrary>()),
      sounds_(std::make_unique<SoundLibrary>()) {
  if (!services_.isComplete()) {
    std::fprintf(stderr, "quibo: a platform context was made with a service missing\n");
    std::abort();
  }
  // Start-up has read what it needs: from here on the stores write on the worker.
  preferences_->writeOn(*io_);
  if (services_.database) services_.database->writeOn(*io_);
  living.push_back(this);
}

PlatformContext::~PlatformContext() {
  sessionSlots_.clear();  // the session's state may still reach the platform through platform()
  std::erase(living, this);
}

std::size_t PlatformContext::nextSessionSlot() { return sessionSlotsMade++; }

void PlatformContext::update(double realSeconds) {
  http_->poll();
  io_->deliverFinished();
  services_.update(realSeconds);
}

PlatformContext& platform() {
  if (living.empty()) {
    std::fprintf(stderr, "quibo: the platform was used with no platform context alive\n");
    std::abort();
  }
  return *living.back();
}

bool hasPlatform() { return !living.empty(); }

}  // namespace quibo
