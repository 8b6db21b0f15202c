#pragma once

#include <string>

namespace quibo {

/// The identity of the game's rules and tables: 16 hex digits that change with the game's version
/// and with any table, speed, tick or step a run plays by. The desktop and browser builds of one
/// version have the same, so either can check the other's runs.
const std::string& rulesIdentity();

}  // namespace quibo
