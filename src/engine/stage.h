#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tw::formats {
class TMemIniFile;
}

namespace tw::engine {

// Pages of the picture area `Rys`. The counts below count up to the last value of each enum.
enum class PicturePage { Nic, RysT, Anim };
inline constexpr std::size_t kPicturePageCount = static_cast<std::size_t>(PicturePage::Anim) + 1;

// Pages of the action area `PC1`.
enum class ActionPage { TabSheet1, Syt, Kierunki, Przedm, Koniec };
inline constexpr std::size_t kActionPageCount = static_cast<std::size_t>(ActionPage::Koniec) + 1;

// The buttons whose visibility the engine sets.
enum class ActionButton { b1, b2, b3, b4, BG, BD, BL, BP };
inline constexpr std::size_t kActionButtonCount = static_cast<std::size_t>(ActionButton::BP) + 1;

// Everything the engine shows or asks goes through this interface; the main window, the
// terminal front-end and the tests' recorder implement it. Texts are Windows-1250 bytes.
// Paths have already been through the path resolver. A call documented as throwing reports a
// failure as tw::Error, which ends the running engine operation at that point.
class Stage {
 public:
  virtual ~Stage() = default;

  // Node text `Op1`: replaces all lines (an empty list empties it).
  virtual void SetText(const std::vector<std::string>& lines) = 0;

  // Picture area.
  virtual void SelectPicturePage(PicturePage page) = 0;
  // Drops every frame of the animator `Ani`; its animation stops.
  virtual void ClearAnimation() = 0;
  // Reads the GIF at `path` whole into the animator. Throws when it cannot be read.
  virtual void LoadAnimation(const std::string& path) = 0;
  // Loads a still picture into `BMP`, the format chosen by the extension; the old picture
  // stays on failure. Throws "Cannot open file %s", "Unknown picture file extension (.%s)" or
  // the decoder's own text.
  virtual void LoadStillPicture(const std::string& path) = 0;

  // Node sound player `Player`: FileName := path, open (closing what was open), play.
  // Throws when the file cannot be opened.
  virtual void PlaySound(const std::string& path) = 0;

  // Music player `MIDI`: FileName := path, open, play, then the one-shot Notify, so that the
  // end of the music restarts it. Throws when the file cannot be opened.
  virtual void PlayMusic(const std::string& path) = 0;
  // Stops the music; it stays silent until PlayMusic. May throw (the caller ignores it).
  virtual void StopMusic() = 0;

  // Action area.
  virtual void SelectActionPage(ActionPage page) = 0;
  virtual void SetButtonVisible(ActionButton button, bool visible) = 0;
  // Choice label `s1` .. `s4` (index 1..4).
  virtual void SetChoiceLabel(int index, const std::string& text) = 0;

  // Inventory `LP` with `ImList`. AddInventoryEntry loads the icon at `icon_path` (an empty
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
  virtual void ShowGameInfo(const formats::TMemIniFile& game) = 0;
  virtual void ShowAbout() = 0;
  // The open-file dialog: the chosen path, or empty when cancelled.
  virtual std::string ChooseGameFile() = 0;

  // Skin: applies the skin model in its current state (the empty model gives the defaults).
  // Throws on an invalid colour, with the earlier keys applied.
  virtual void ApplySkin(const formats::TMemIniFile& skin) = 0;

  // A picture, animation, sound or music file that failed to load: reports `message` (the
  // failure's own text) as the default error report does and returns, so that the engine can
  // show the rest of the node. Never throws.
  virtual void ReportMediaFailure(const std::string& message) = 0;
  // The play-through could not be kept in its autosave (`message` says why, in Polish):
  // reported as the default error report does, and the game goes on. Never throws.
  virtual void ReportAutosaveFailure(const std::string& message) = 0;
};

}  // namespace tw::engine
