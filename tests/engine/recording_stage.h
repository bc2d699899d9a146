/*
 * Gives engine tests a Stage whose overrides each append one fixed-format string to `calls`, while
 * the calls that return a value hand back what the test preset. Enum arguments are spelled through
 * local name arrays, file paths through platform::NameInFolder relative to `folder`, and booleans
 * as 1 or 0. A call that throws is recorded before it throws, so the refused call is the last
 * entry. Tests usually set the fields, call Clear, drive the engine, then compare `calls` with an
 * expected list.
 */
#pragma once

#include <deque>
#include <set>
#include <string>
#include <vector>

#include "base/error.h"
#include "engine/stage.h"
#include "formats/ini_file.h"
#include "platform/path_resolver.h"

namespace tw::engine::testing {

// A stage that writes every call as one line of text, in call order, and fails where a test
// tells it to: the media calls for the paths in `failing_paths`, the music calls when
// `fail_music` / `fail_stop` are set. Questions are answered from `answers` (No when empty).
// The files it is handed are written (and matched) by their names inside `folder`, the test's
// own: a game in a subfolder shows as that subfolder's name in front.
class RecordingStage : public Stage {
 public:
  // One entry per stage call, oldest first.
  std::vector<std::string> calls;
  std::string folder;
  std::set<std::string> failing_paths;
  bool fail_music = false;
  bool fail_stop = false;
  // Used from the front, one answer for each AskYesNo.
  std::deque<bool> answers;
  // Returned unchanged by ChooseGameFile, so an empty string stands for no file chosen.
  std::string chosen_file;

  // Empties only the log; failing paths, music flags, answers and the chosen file stay as they
  // were.
  void Clear() { calls.clear(); }

  void SetText(const std::vector<std::string>& lines) override {
    std::string joined;
    // Lines are joined with "|", so {"a", "b"} logs as "SetText[a|b]" and an empty list as
    // "SetText[]".
    for (std::size_t i = 0; i < lines.size(); ++i)
      joined += (i == 0 ? "" : "|") + lines[i];
    Log("SetText[" + joined + "]");
  }
  void SelectPicturePage(PicturePage page) override {
    // Indexed by the enum's integer value, so the names must keep the order of PicturePage's
    // enumerators.
    const char* names[] = {"None", "Still", "Animation"};
    Log(std::string("SelectPicturePage ") + names[static_cast<int>(page)]);
  }
  void ClearAnimation() override { Log("ClearAnimation"); }
  void LoadAnimation(const std::string& path) override { Media("LoadAnimation", path); }
  void LoadStillPicture(const std::string& path) override { Media("LoadStillPicture", path); }
  void PlaySound(const std::string& path) override { Media("PlaySound", path); }
  void PlayMusic(const std::string& path) override {
    // Logged before the throw, so a refused PlayMusic still shows in `calls`.
    Log("PlayMusic " + platform::NameInFolder(path, folder));
    if (fail_music)
      throw tw::Error("Music refused");
  }
  void StopMusic() override {
    Log("StopMusic");
    if (fail_stop)
      throw tw::Error("No MCI device open");
  }
  void SelectActionPage(ActionPage page) override {
    const char* names[] = {"Blank", "Choices", "Directions", "Item", "End"};
    Log(std::string("SelectActionPage ") + names[static_cast<int>(page)]);
  }
  void SetButtonVisible(ActionButton button, bool visible) override {
    const char* names[] = {"Choice1", "Choice2", "Choice3", "Choice4",
                           "Up",      "Down",    "Left",    "Right"};
    Log(std::string("SetButtonVisible ") + names[static_cast<int>(button)] + "=" +
        (visible ? "1" : "0"));
  }
  void SetChoiceLabel(int index, const std::string& text) override {
    Log("SetChoiceLabel " + std::to_string(index) + "=" + text);
  }
  void ClearInventory() override { Log("ClearInventory"); }
  void AddInventoryEntry(const std::string& caption, const std::string& icon_path,
                         const std::string& description) override {
    Log("AddInventoryEntry " + caption + "|" + platform::NameInFolder(icon_path, folder) + "|" +
        description);
  }
  void RemoveInventoryEntry(int index) override {
    Log("RemoveInventoryEntry " + std::to_string(index));
  }
  void ShowBanner(const std::string& text) override { Log("ShowBanner " + text); }
  void ShowInformation(const std::string& text) override { Log("ShowInformation " + text); }
  bool AskYesNo(const std::string& text) override {
    // With no answers left it returns false and pops nothing; each queued answer serves exactly
    // one question.
    bool yes = !answers.empty() && answers.front();
    if (!answers.empty())
      answers.pop_front();
    Log("AskYesNo " + text);
    return yes;
  }
  void SetCaption(const std::string& caption) override { Log("SetCaption " + caption); }
  void SetMainWindowVisible(bool visible) override {
    Log(std::string("SetMainWindowVisible ") + (visible ? "1" : "0"));
  }
  void SetWelcomeVisible(bool visible) override {
    Log(std::string("SetWelcomeVisible ") + (visible ? "1" : "0"));
  }
  void SetReadmeEnabled(bool enabled) override {
    Log(std::string("SetReadmeEnabled ") + (enabled ? "1" : "0"));
  }
  void ShowReadme(const std::string& path) override {
    Log("ShowReadme " + platform::NameInFolder(path, folder));
  }
  void ShowGameInfo(const formats::IniFile&) override { Log("ShowGameInfo"); }
  void ShowAbout() override { Log("ShowAbout"); }
  std::string ChooseGameFile() override {
    Log("ChooseGameFile");
    return chosen_file;
  }
  void ApplySkin(const formats::IniFile& skin) override {
    // Only the Main section's Width is logged, or nothing after "=" when the skin has no such key.
    Log("ApplySkin Width=" + skin.ReadString("Main", "Width", ""));
  }
  void ReportMediaFailure(const std::string& message) override {
    Log("ReportMediaFailure " + message);
  }
  void ReportAutosaveFailure(const std::string& message) override {
    Log("ReportAutosaveFailure " + message);
  }

 private:
  void Log(const std::string& line) { calls.push_back(line); }
  // Shared by the three media loaders: log first, then throw if the folder-relative name is
  // listed.
  void Media(const std::string& call, const std::string& path) {
    const std::string name = platform::NameInFolder(path, folder);
    Log(call + " " + name);
    // Matching uses the name inside `folder`, but the error text carries the full path.
    if (failing_paths.count(name))
      throw tw::Error("Cannot open file " + path);
  }
};

}  // namespace tw::engine::testing
