#pragma once
// What the page and the canvas host share, declared once: the kinds of the browser
// events the page queues and the fields of each, the modifier bits, and the module
// properties through which the two sides call each other. The browser build writes
// these tables into bridge.js (tools/bridge_module.cpp), the ES module the page
// imports, so neither side spells a number or a shared name of its own.
// Plain constants: no Emscripten, so the build machine's compiler reads it too.
#include <cstdint>
#include <string_view>

namespace pc::canvas {

enum class EventKind : uint8_t {
  None,
  PointerMove,  // x, y: position on the canvas in CSS pixels
  PointerDown,  // ... and button: 0 left, 1 middle, 2 right
  PointerUp,
  KeyDown,  // key, code: the browser's names ("Enter", "a", "é"; "Numpad5"); modifiers
  Resized,  // x, y: the room the page has for the canvas, in CSS pixels
  Wheel,    // x, y: position on the canvas; button: steps (1 zooms in, -1 out)
};

namespace modifier {
constexpr int kShift = 1, kCtrl = 2, kAlt = 4, kNumLock = 8;
}

struct BridgeNumber {
  std::string_view name;
  int value;
};

constexpr BridgeNumber kEventKinds[] = {
    {"PointerMove", int(EventKind::PointerMove)}, {"PointerDown", int(EventKind::PointerDown)},
    {"PointerUp", int(EventKind::PointerUp)},     {"KeyDown", int(EventKind::KeyDown)},
    {"Resized", int(EventKind::Resized)},         {"Wheel", int(EventKind::Wheel)},
};

constexpr BridgeNumber kModifiers[] = {
    {"Shift", modifier::kShift},
    {"Ctrl", modifier::kCtrl},
    {"Alt", modifier::kAlt},
    {"NumLock", modifier::kNumLock},
};

// The fields of a queued event; numbers are 0 and texts empty when an event has none.
enum class FieldType : uint8_t { Number, Flag, Text };
struct EventField {
  std::string_view name;
  FieldType type;
};
constexpr EventField kEventFields[] = {
    {"kind", FieldType::Number},   {"x", FieldType::Number},         {"y", FieldType::Number},
    {"button", FieldType::Number}, {"modifiers", FieldType::Number}, {"repeat", FieldType::Flag},
    {"key", FieldType::Text},      {"code", FieldType::Text},
};

// The module's properties that both sides use, and who sets each: the page in the
// options it creates the module with, or the program once it runs.
enum class Property : uint8_t {
  Canvas,            // page: the <canvas> the screen is shown in
  Events,            // page: the event queue, {take(), size, onPush}
  OnFrame,           // page: called after each frame reached the canvas
  OnProgramStarted,  // page: called when the program starts (again)
  OnProgramEnded,    // page: called with the return code when it ended
  OnUnsavedWork,     // page: called with true or false when that changes
  OnStorageReady,    // page: called with drive C:'s folder and whether it is kept
  OnStorageSaved,    // page: called with "" or an error after each save of the drive
  OnRecovered,       // page: called with the path of each drawing the program kept
  SaveStorage,       // program: writes drive C: back to the browser's storage
};

enum class Side : uint8_t { Page, Program };

struct BridgeProperty {
  Property property;
  std::string_view name;
  Side setBy;
};

constexpr BridgeProperty kProperties[] = {
    {Property::Canvas, "canvas", Side::Page},
    {Property::Events, "events", Side::Page},
    {Property::OnFrame, "onFrame", Side::Page},
    {Property::OnProgramStarted, "onProgramStarted", Side::Page},
    {Property::OnProgramEnded, "onProgramEnded", Side::Page},
    {Property::OnUnsavedWork, "onUnsavedWork", Side::Page},
    {Property::OnStorageReady, "onStorageReady", Side::Page},
    {Property::OnStorageSaved, "onStorageSaved", Side::Page},
    {Property::OnRecovered, "onRecovered", Side::Page},
    {Property::SaveStorage, "saveStorage", Side::Program},
};

// The name of a property, as a zero-terminated string for the JavaScript side.
constexpr const char* PropertyName(Property property) {
  for (const BridgeProperty& p : kProperties)
    if (p.property == property) return p.name.data();
  return "";
}

}  // namespace pc::canvas
