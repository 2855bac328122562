// The JSON the virtual mouse's client prints: state, one press, one log line.
#pragma once

#include <nlohmann/json.hpp>

#include "base/hex.h"
#include "sim/core/virtual_mouse.h"

namespace t7::sim {

nlohmann::json StateJson(const MouseState& state);
nlohmann::json PressJson(int control, const PressResult& press);
nlohmann::json LogEntryJson(const LogEntry& entry);

}  // namespace t7::sim
