#pragma once

#include <string>
#include <vector>

#include "engine/stage.h"

namespace tw::web {

// The stage of the web page: every call goes to the method of the same name (lower camel
// case: setText, loadStillPicture, askYesNo, ...) of the JavaScript object `Module.stage`, and
// a method the page does not have is a call it ignores. Texts and paths cross as JavaScript
// strings, Windows-1250 on this side, both ways; enums and indexes as numbers, a node's lines
// as an array. The media methods may return a string, the failure's message, which is thrown
// here as the native stages throw; chooseGameFile returns a path. askYesNo and showInformation
// return promises (of the answer; of the box closed), which the engine waits for (Asyncify),
// as the desktop's modal boxes hold it.
class JsStage : public engine::Stage {
 public:
  // Reports the message of a command that failed, as the window's error box would:
  // reportError(text), the text as the error report words it (ErrorReportText).
  void ReportError(const std::string& message);

  void SetText(const std::vector<std::string>& lines) override;
  void SelectPicturePage(engine::PicturePage page) override;
  void ClearAnimation() override;
  void LoadAnimation(const std::string& path) override;
  void LoadStillPicture(const std::string& path) override;
  void PlaySound(const std::string& path) override;
  void PlayMusic(const std::string& path) override;
  void StopMusic() override;
  void SelectActionPage(engine::ActionPage page) override;
  void SetButtonVisible(engine::ActionButton button, bool visible) override;
  void SetChoiceLabel(int index, const std::string& text) override;
  void ClearInventory() override;
  void AddInventoryEntry(const std::string& caption, const std::string& icon_path,
                         const std::string& description) override;
  void RemoveInventoryEntry(int index) override;
  void ShowBanner(const std::string& text) override;
  void ShowInformation(const std::string& text) override;
  bool AskYesNo(const std::string& text) override;
  void SetCaption(const std::string& caption) override;
  void SetMainWindowVisible(bool visible) override;
  void SetWelcomeVisible(bool visible) override;
  void SetReadmeEnabled(bool enabled) override;
  void ShowReadme(const std::string& path) override;
  // showGameInfo(fields): the game's information keys that have a value, as [key, value, ...].
  void ShowGameInfo(const formats::IniFile& game) override;
  void ShowAbout() override;
  std::string ChooseGameFile() override;
  // applySkin(1) for the game's skin, applySkin(0) for an empty one: the page draws the layout
  // that the export resolved, and returns the colour error that stopped the skin, if any.
  void ApplySkin(const formats::IniFile& skin) override;
  void ReportMediaFailure(const std::string& message) override;
  void ReportAutosaveFailure(const std::string& message) override;
};

}  // namespace tw::web
