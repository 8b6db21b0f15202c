#pragma once

#include <filesystem>

namespace quibo {

class Engine;

/// Asks for a PNG of the screen at `path`, written after the current frame has been drawn (the file
/// appears whole, or not at all). False when the engine has no display to capture.
bool captureScreenshot(Engine& engine, const std::filesystem::path& path);

}  // namespace quibo
