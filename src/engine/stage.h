#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tw::formats {
class IniFile;
}

namespace tw::engine {

// Pages of the picture area `Rys`: nothing, a still picture, an animation. The counts below
// count up to the last value of each enum.
enum class PicturePage { None, Still, Animation };
inline constexpr std::size_t kPicturePageCount =
    static_cast<std::size_t>(PicturePage::Animation) + 1;

// Pages of the action area `PC1`: blank (no node has chosen a page yet), the numbered choices,
// the four directions, the item's button, the end's button.
enum class ActionPage { Blank, Choices, Directions, Item, End };
inline constexpr std::size_t kActionPageCount = static_cast<std::size_t>(ActionPage::End) + 1;

// The buttons whose visibility the engine sets: the four choices, then the four directions
// (the skin calls them "b1".."b4", "BG", "BD", "BL", "BP").
enum class ActionButton { Choice1, Choice2, Choice3, Choice4, Up, Down, Left, Right };
inline constexpr std::size_t kActionButtonCount = static_cast<std::size_t>(ActionButton::Right) + 1;

// Everything the engine shows or asks goes through this interface; the main window, the
// terminal front-end and the tests' recorder implement it. Texts are Windows-1250 bytes.
// Paths have already been through the path resolver, and a name that the game writes
// relative to its folder comes with that folder in front (Game::GameFolder). A call
// documented as throwing reports a failure as tw::Error, which ends the running engine
// operation at that point; where a media failure's message holds the path, the engine's
// report turns it back into the name inside the game's folder.
class Stage {
 public:
  virtual ~Stage() = default;

  // Node text `Op1`: replaces all lines (an empty list empties it).
  virtual void SetText(const std::vector<std::string>& lines) = 0;

  // Picture area.
  virtual void SelectPicturePage(PicturePage page) = 0;
  // Drops every frame of the animation; it stops.
  virtual void ClearAnimation() = 0;
  // Reads the GIF at `path` whole into the animator. Throws when it cannot be read.
  virtual void LoadAnimation(const std::string& path) = 0;
  // Loads a still picture, the format chosen by the extension; the old picture
  // stays on failure. Throws "Cannot open file %s", "Unknown picture file extension (.%s)" or
  // the decoder's own text.
  virtual void LoadStillPicture(const std::string& path) = 0;

  // The node's sound: opens `path` (closing the sound that was open) and plays it.
  // Throws when the file cannot be opened.
  virtual void PlaySound(const std::string& path) = 0;

  // The game's music: opens `path` and plays it, asking once to be told of its end, so that the
  // end of the music restarts it. Throws when the file cannot be opened.
  virtual void PlayMusic(const std::string& path) = 0;
  // Stops the music; it stays silent until PlayMusic. May throw (the caller ignores it).
  virtual void StopMusic() = 0;

  // Action area.
  virtual void SelectActionPage(ActionPage page) = 0;
  virtual void SetButtonVisible(ActionButton button, bool visible) = 0;
  // Choice label `s1` .. `s4` (index 1..4).
  virtual void SetChoiceLabel(int index, const std::string& text) = 0;

  // Inventory `LP` with its icons. AddInventoryEntry loads the icon at `icon_path` (an empty
  // path, a missing file or one that is no icon gives the `ITEM` placeholder) and appends an
  // entry; never throws.
  virtual void ClearInventory() = 0;
  virtual void AddInventoryEntry(const std::string& caption, const std::string& icon_path,
                                 const std::string& description) = 0;
  virtual void RemoveInventoryEntry(int index) = 0;

  // Message banner for 3000 ms (a running banner timer is not restarted).
  virtual void ShowBanner(const std::string& text) = 0;
  // Information box with OK; returns when it is closed.
  virtual void ShowInformation(const std::string& text) = 0;
  // Confirmation box with Yes (default) and No; true for Yes.
  virtual bool AskYesNo(const std::string& text) = 0;

  // Windows and caption.
  virtual void SetCaption(const std::string& caption) = 0;
  virtual void SetMainWindowVisible(bool visible) = 0;
  virtual void SetWelcomeVisible(bool visible) = 0;

  // Menu commands that only the stage can carry out.
  virtual void SetReadmeEnabled(bool enabled) = 0;
  virtual void ShowReadme(const std::string& path) = 0;
  virtual void ShowGameInfo(const formats::IniFile& game) = 0;
  virtual void ShowAbout() = 0;
  // The open-file dialog: the chosen path, or empty when cancelled.
  virtual std::string ChooseGameFile() = 0;

  // Skin: applies the skin model in its current state (the empty model gives the defaults).
  // Throws on an invalid colour, with the earlier keys applied.
  virtual void ApplySkin(const formats::IniFile& skin) = 0;

  // A picture, animation, sound or music file that failed to load: reports `message` (the
  // failure's own text) as the default error report does and returns, so that the engine can
  // show the rest of the node. Never throws.
  virtual void ReportMediaFailure(const std::string& message) = 0;
  // The play-through could not be kept in its autosave (`message` says why, in Polish):
  // reported as the default error report does, and the game goes on. Never throws.
  virtual void ReportAutosaveFailure(const std::string& message) = 0;
};

}  // namespace tw::engine
