#pragma once

#include <memory>

#include "app/command_line.h"
#include "platform/platform_context.h"

namespace quibo {

/// The browser's platform: the data directory (prefs.db, services.db and the sprite cache) on the
/// page's IndexedDB, in memory only where the browser refuses storage; the preloaded assets; the
/// content repository served beside the page; the Fetch API for HTTP; the browser's device and
/// services. The page's loader gives the paths and the content address on the command line.
std::unique_ptr<PlatformContext> makeWebPlatform(const CommandLine& commandLine);

}  // namespace quibo
