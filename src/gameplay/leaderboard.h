#pragma once

namespace quibo {

namespace ServiceIds {
/// The identifier the games service issued for the game's one leaderboard.
inline constexpr const char* leaderboard_quibo = "CgkIqLqR2bAeEAIQAQ";
}  // namespace ServiceIds

}  // namespace quibo
