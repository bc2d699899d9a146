#include "web/js_stage.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <optional>

#include "base/error.h"
#include "engine/game_rules.h"
#include "formats/ini_file.h"

// The bridge: calls Module.stage[method] with the `count` arguments that `words` holds (three
// 32-bit words each, as JsStage's Argument lays them out; web/js/stage-bridge.js reads them).
// Returns the result as 0 or 1, and a string result as Windows-1250 text malloc'ed into *text
// (which the caller frees), else null; a character that Windows-1250 lacks becomes "?".
// clang-format off
EM_JS(int, tw_call_stage, (const char* method, const std::int32_t* words, int count, char** text), {
  HEAP32[text >> 2] = 0;
  const call = twStageCall(method, words, count);
  if (!call)
    return 0;
  const result = call();
  if (typeof result !== "string")
    return result ? 1 : 0;
  const bytes = twWindows1250().bytes;
  const characters = Array.from(result);
  const copy = _malloc(characters.length + 1);
  characters.forEach((character, i) => {
    const byte = bytes.get(character);
    HEAPU8[copy + i] = byte === undefined ? 63 : byte;
  });
  HEAPU8[copy + characters.length] = 0;
  HEAP32[text >> 2] = copy;
  return 1;
});

// The bridge for the calls that wait for the player (a question, an information box): the
// page's method returns a promise, and the engine sleeps (Asyncify) until it settles, as the
// desktop's modal box holds the engine until it is closed. Returns the answer as 0 or 1.
EM_ASYNC_JS(int, tw_wait_for_stage, (const char* method, const std::int32_t* words, int count), {
  const call = twStageCall(method, words, count);
  return call && (await call()) ? 1 : 0;
});
// clang-format on

namespace tw::web {
namespace {

// One argument of a call into the page, as three 32-bit words that the bridge above reads:
// its kind, then a number, or the address and size of Windows-1250 text, or of lines joined
// by "\n" (address 0 for no lines).
enum class Kind : std::int32_t { kNumber, kText, kLines };
struct Argument {
  Kind kind;
  std::int32_t value;
  std::int32_t size;
};

Argument Number(int value) {
  return {Kind::kNumber, value, 0};
}

template <typename Enum>
Argument Number(Enum value) {
  return Number(static_cast<int>(value));
}

Argument Text(const std::string& text) {
  return {Kind::kText, static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(text.data())),
          static_cast<std::int32_t>(text.size())};
}

// Lines joined into `joined`, which must outlive the call.
Argument Lines(const std::vector<std::string>& lines, std::string& joined) {
  if (lines.empty())
    return {Kind::kLines, 0, 0};
  for (std::size_t i = 0; i < lines.size(); ++i)
    joined += (i == 0 ? "" : "\n") + lines[i];
  Argument argument = Text(joined);
  argument.kind = Kind::kLines;
  return argument;
}

struct CallResult {
  bool truth = false;
  std::optional<std::string> text;
};

CallResult Call(const char* method, std::initializer_list<Argument> arguments = {}) {
  char* text = nullptr;
  CallResult result;
  static_assert(sizeof(Argument) == 3 * sizeof(std::int32_t));
  result.truth = tw_call_stage(method, reinterpret_cast<const std::int32_t*>(arguments.begin()),
                               static_cast<int>(arguments.size()), &text) != 0;
  if (text != nullptr) {
    result.text = text;
    std::free(text);
  }
  return result;
}

// A call that returns once the player has answered.
bool WaitFor(const char* method, Argument argument) {
  static_assert(sizeof(Argument) == 3 * sizeof(std::int32_t));
  return tw_wait_for_stage(method, reinterpret_cast<const std::int32_t*>(&argument), 1) != 0;
}

// A media call: the page returns the failure's message, thrown as the native stages throw it.
void MediaCall(const char* method, const std::string& path) {
  if (std::optional<std::string> failure = Call(method, {Text(path)}).text)
    throw tw::Error(*failure);
}

}  // namespace

void JsStage::ReportError(const std::string& message) {
  Call("reportError", {Text(ErrorReportText(message))});
}

void JsStage::SetText(const std::vector<std::string>& lines) {
  std::string joined;
  Call("setText", {Lines(lines, joined)});
}

void JsStage::SelectPicturePage(engine::PicturePage page) {
  Call("selectPicturePage", {Number(page)});
}

void JsStage::ClearAnimation() {
  Call("clearAnimation");
}

void JsStage::LoadAnimation(const std::string& path) {
  MediaCall("loadAnimation", path);
}

void JsStage::LoadStillPicture(const std::string& path) {
  MediaCall("loadStillPicture", path);
}

void JsStage::PlaySound(const std::string& path) {
  MediaCall("playSound", path);
}

void JsStage::PlayMusic(const std::string& path) {
  MediaCall("playMusic", path);
}

void JsStage::StopMusic() {
  Call("stopMusic");
}

void JsStage::SelectActionPage(engine::ActionPage page) {
  Call("selectActionPage", {Number(page)});
}

void JsStage::SetButtonVisible(engine::ActionButton button, bool visible) {
  Call("setButtonVisible", {Number(button), Number(visible)});
}

void JsStage::SetChoiceLabel(int index, const std::string& text) {
  Call("setChoiceLabel", {Number(index), Text(text)});
}

void JsStage::ClearInventory() {
  Call("clearInventory");
}

void JsStage::AddInventoryEntry(const std::string& caption, const std::string& icon_path,
                                const std::string& description) {
  Call("addInventoryEntry", {Text(caption), Text(icon_path), Text(description)});
}

void JsStage::RemoveInventoryEntry(int index) {
  Call("removeInventoryEntry", {Number(index)});
}

void JsStage::ShowBanner(const std::string& text) {
  Call("showBanner", {Text(text)});
}

void JsStage::ShowInformation(const std::string& text) {
  WaitFor("showInformation", Text(text));
}

bool JsStage::AskYesNo(const std::string& text) {
  return WaitFor("askYesNo", Text(text));
}

void JsStage::SetCaption(const std::string& caption) {
  Call("setCaption", {Text(caption)});
}

void JsStage::SetMainWindowVisible(bool visible) {
  Call("setMainWindowVisible", {Number(visible)});
}

void JsStage::SetWelcomeVisible(bool visible) {
  Call("setWelcomeVisible", {Number(visible)});
}

void JsStage::SetReadmeEnabled(bool enabled) {
  Call("setReadmeEnabled", {Number(enabled)});
}

void JsStage::ShowReadme(const std::string& path) {
  Call("showReadme", {Text(path)});
}

void JsStage::ShowGameInfo(const formats::IniFile& game) {
  std::vector<std::string> fields;
  for (const std::string_view key : engine::keys::kGameInfo) {
    std::string value = game.ReadString(engine::keys::kHeader, key, "");
    if (!value.empty()) {
      fields.emplace_back(key);
      fields.push_back(std::move(value));
    }
  }
  std::string joined;
  Call("showGameInfo", {Lines(fields, joined)});
}

void JsStage::ShowAbout() {
  Call("showAbout");
}

std::string JsStage::ChooseGameFile() {
  return Call("chooseGameFile").text.value_or("");
}

void JsStage::ApplySkin(const formats::IniFile& skin) {
  // The page draws the layout that the export resolved for the game's skin; an empty model
  // (before the game's skin, and the player's design) stops nothing. The colour error that
  // stopped the skin, if one did, is thrown as the desktop's window throws it.
  if (std::optional<std::string> failure =
          Call("applySkin", {Number(skin.Sections().empty() ? 0 : 1)}).text)
    throw tw::Error(*failure);
}

void JsStage::ReportMediaFailure(const std::string& message) {
  Call("reportMediaFailure", {Text(ErrorReportText(message))});
}

void JsStage::ReportAutosaveFailure(const std::string& message) {
  Call("reportAutosaveFailure", {Text(ErrorReportText(message))});
}

}  // namespace tw::web
