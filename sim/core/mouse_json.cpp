/*
 * Builds the JSON forms of the mouse's state, of one press and of one log entry. Byte arrays
 * become hex text, and a press or log entry carries just the members that its kind gives a
 * meaning. Missing optional values become null or are left out, depending on the member.
 */
#include "sim/core/mouse_json.h"

#include <cstdio>

namespace t7::sim {

using nlohmann::json;


namespace {
std::string CodeText(uint32_t code) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%x", code);
  return text;
}

std::string StepText(const MacroStep& step) {
  // The longest text, such as "wait:4294967295", needs 16 characters with its terminator.
  char text[24];
  switch (step.kind) {
    case MacroStep::kDown: std::snprintf(text, sizeof text, "down:0x%02x", step.value); break;
    case MacroStep::kUp: std::snprintf(text, sizeof text, "up:0x%02x", step.value); break;
    case MacroStep::kWait: std::snprintf(text, sizeof text, "wait:%u", step.value); break;
  }
  return text;
}
}  // namespace

json StateJson(const MouseState& s) {
  json macros = json::object();
  for (size_t i = 0; i < s.macros.size(); ++i) {
    // Keyed by slot number, since written slots may have gaps; a slot never written has no member.
    if (s.macros[i]) macros[std::to_string(i)] = HexBytes(*s.macros[i]);
  }
  // The mode is null until a request has set it.
  return {{"plugged", s.plugged},
          {"driver", s.driver},
          {"registered", s.registered},
          {"mode", s.mode ? json(*s.mode) : json(nullptr)},
          {"rate", s.rate},
          {"colour", {s.colour[0], s.colour[1], s.colour[2]}},
          {"effect", {s.effect[0], s.effect[1], s.effect[2]}},
          {"dpi", HexBytes(s.dpi)},
          {"buttonMap", HexBytes(s.buttonMap)},
          {"macros", macros}};
}

json PressJson(int control, const PressResult& p) {
  json j = {{"control", control}, {"word", HexBytes(p.word)}};
  switch (p.did) {
    case PressResult::kNothing: j["did"] = "nothing"; break;
    case PressResult::kKey:
      j["did"] = "key";
      j["modifiers"] = p.modifiers;
      j["usage"] = p.usage;
      break;
    case PressResult::kConsumer:
      j["did"] = "consumer";
      j["usage"] = p.usage;
      break;
    case PressResult::kMouse:
      j["did"] = "mouse";
      j["action"] = p.action;
      break;
    case PressResult::kMacro: {
      j["did"] = "macro";
      j["number"] = p.number;
      j["loop"] = p.loop;
      json steps = json::array();
      // Steps stay empty when the macro's slot holds no image.
      for (const MacroStep& step : p.steps) steps.push_back(StepText(step));
      j["steps"] = steps;
      break;
    }
    case PressResult::kEvent:
      j["did"] = "event";
      j["event"] = Hex32(p.event);
      j["delivered"] = p.delivered;
      break;
    case PressResult::kUnknown: j["did"] = "unknown"; break;
  }
  return j;
}

json LogEntryJson(const LogEntry& e) {
  json j = {{"t", e.t}, {"code", CodeText(e.code)}};
  if (e.code == 0x222410) {
    j["value"] = e.value ? json(*e.value) : json(nullptr);
  } else if (e.code == 0x222408) {
    // A refused read took no event from the queue, so the member is left out rather than null.
    if (e.event) j["event"] = Hex32(*e.event);
  } else {
    // Unknown codes land here too, with a null kind. Data is empty unless the request had its full
    // size and was of kind 8 or 256.
    j["kind"] = e.kind ? json(*e.kind) : json(nullptr);
    j["data"] = HexBytes(e.data);
  }
  if (e.refused) j["refused"] = true;
  return j;
}

}  // namespace t7::sim
