#pragma once

#include <QImage>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/enum_array.h"
#include "app/menu_look.h"
#include "engine/stage.h"
#include "skin/skin_schema.h"
#include "skin/window_layout.h"

class QAction;
class QFrame;
class QLabel;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QStackedWidget;
class QTimer;

namespace tw::engine {
class Game;
}
namespace tw::media {
class MediaPlayer;
}

namespace tw::app {

class AnimatedImage;
class DragStrip;
class HelpWindow;
class ImageButton;
class PlayerAids;
class ReadmeViewer;
class Settings;
class StillImage;
class TFAbout;
class TFAutor;
class TFWelcome;
class WindowMask;
class WindowZoom;

// The application's title: message boxes and the application name.
inline constexpr const char* kApplicationTitle = "Talewright Reader";
// Where the main window first opens, in screen pixels (no skin key sets it).
inline constexpr int kFirstLeft = 193;
inline constexpr int kFirstTop = 173;
// How long the message banner stays, in milliseconds.
inline constexpr int kBannerMilliseconds = 3000;
// Side of the inventory's icons, in pixels.
inline constexpr int kItemIconSize = 32;

// The main window `FGra`: the skinned, shaped game window with its controls, and the engine's
// stage. It owns the game session (tw::engine::Game), both media players, the inventory and
// its image list, and the banner timer. Controls are public so that the skin code can lay
// them out; their names are the layout's names (skin::ControlName), and they start where the
// skin schema's defaults put them. Every entry point from the UI runs through the error guard,
// so no exception leaves a Qt handler.
class TFGra : public QWidget, public engine::Stage {
  Q_OBJECT

 public:
  // Creates the control tree in its design state (mask off, `Nic` and `TabSheet1` selected,
  // banner hidden). `default_skin` is the built-in skin archive handed to the game.
  explicit TFGra(std::vector<std::uint8_t> default_skin, QWidget* parent = nullptr);
  ~TFGra() override;

  // The creation handler: with at least one argument, the first becomes the game path and is
  // loaded (failures reported, start-up goes on). `arguments` excludes the program's name.
  // Returns false when that load failed.
  bool FormCreate(const std::vector<std::string>& arguments);

  // The windows the stage shows besides this one; created after this window, so a load from
  // FormCreate finds them missing (the calls that need them then do nothing).
  void SetInfoWindows(TFWelcome* welcome, TFAutor* autor, TFAbout* about);
  // The help window that F1 shows; not owned. Null: F1 does nothing.
  void SetHelpWindow(HelpWindow* help) { m_help = help; }

  engine::Game& GameSession() { return *m_game; }
  // Play by ear and keyboard: focus and announcements, speech, the text history, their keys.
  PlayerAids& Aids() { return *m_aids; }
  // The player's settings, kept between runs.
  Settings& UserSettings() { return *m_settings; }

  // The item placeholder picture (32 x 32) used for items without a usable icon.
  const QImage& ItemPlaceholder() const { return m_item_placeholder; }

  // The widget that a skin lays out as `control` (this window for skin::Control::Window).
  QWidget* ControlWidget(skin::Control control) const { return m_controls[control]; }
  // The layout the controls show at 100 %: the design layout until a skin is applied, then
  // each skin's (tw::skin::ResolveLayout).
  const skin::WindowLayout& Layout() const { return m_layout; }

  // --- Controls, by their layout names.
  QLabel* Skin = nullptr;    // background picture, unscaled from the top-left corner
  QLabel* BUwaga = nullptr;  // banner icon, 25 x 25
  QLabel* LM = nullptr;      // banner text
  ImageButton* BClose = nullptr;
  ImageButton* BMsk = nullptr;
  ImageButton* BMenu = nullptr;

  QStackedWidget* PC1 = nullptr;  // action pages, no tabs
  QWidget* Kierunki = nullptr;
  QWidget* Syt = nullptr;
  QWidget* Koniec = nullptr;
  QWidget* Przedm = nullptr;
  QWidget* TabSheet1 = nullptr;
  ImageButton* BG = nullptr;
  ImageButton* BD = nullptr;
  ImageButton* BL = nullptr;
  ImageButton* BP = nullptr;
  ImageButton* b1 = nullptr;
  ImageButton* b2 = nullptr;
  ImageButton* b3 = nullptr;
  ImageButton* b4 = nullptr;
  QLabel* s1 = nullptr;
  QLabel* s2 = nullptr;
  QLabel* s3 = nullptr;
  QLabel* s4 = nullptr;
  ImageButton* BEnd = nullptr;
  ImageButton* BItem = nullptr;

  QFrame* PRys = nullptr;         // picture frame; its margin shows the frame colour
  QStackedWidget* Rys = nullptr;  // picture pages, no tabs, no frame
  QWidget* Snd = nullptr;
  QWidget* Anim = nullptr;
  QWidget* RysT = nullptr;
  QWidget* Nic = nullptr;
  StillImage* BMP = nullptr;
  AnimatedImage* Ani = nullptr;
  std::unique_ptr<media::MediaPlayer> Player;  // node sounds
  std::unique_ptr<media::MediaPlayer> MIDI;    // background music

  DragStrip* PMove = nullptr;     // transparent drag strip
  QListWidget* LP = nullptr;      // inventory, 32 x 32 icons
  std::vector<QImage> ImList;     // the inventory's image list, indexed by entry image index
  QPlainTextEdit* Op1 = nullptr;  // node text
  std::unique_ptr<WindowMask> Mask;
  QMenu* Menu = nullptr;
  MainMenuItems MenuItems;  // the nine items of `Menu`, by their names
  QTimer* MessTim = nullptr;

  // Ends the program (BClose, Koniec1, closing this window). Defaults to
  // QCoreApplication::quit; tests replace it.
  std::function<void()> OnQuit;

  // The readme viewer, once the readme command has opened it (owned by this window).
  ReadmeViewer* Readme() const { return m_readme; }

  // --- Handlers of this window.
  void ShowBanner(const QString& text);
  void MessTimTimer();
  void BCloseClick();
  void BMskClick();
  void BMenuClick();
  // Where the menu opens: the screen position of BMenu's bottom-left corner.
  QPoint MenuPosition() const;
  // F10, Shift+F10 and the Menu key: the menu opens where BMenu opens it, with its first
  // enabled item active, so that every command can be reached without a mouse.
  void OpenMenuFromKeyboard();

  // --- The view (tfgra_view.cpp): zoom, full screen and loudness, each also on keys.
  // Shows the window at a zoom step (100 .. 300 %); a step larger than the screen can show
  // gives the largest that fits. Kept for the full-screen view's end while it is shown.
  void SetZoom(int percent);
  // The zoom step chosen (outside full screen the one shown).
  int ZoomPercent() const { return m_zoom_percent; }
  // Full screen: the window covers the screen, black, with its content at the largest step
  // that fits, centred. Off: back to the chosen zoom where the window was.
  void SetFullScreen(bool full_screen);
  bool FullScreen() const { return m_full_screen; }
  // The zoom helper; its content rectangle says where the skin's content lies in the window.
  const WindowZoom& Zoom() const { return *m_zoom; }

  // Keeping a play-through (the game's own rules: tw::engine::Game). Closing this window while
  // it is shown saves the play-through when the game keeps autosaves, which then stay as they
  // are while the program ends; OfferAutosave asks, on opening, whether to go on from such a
  // save. Failures are reported by the error guard.
  void SaveOnClose();
  void OfferAutosave();
  // The program is asked to end from outside (logout, shutdown, Ctrl+C): it ends as the close
  // button ends it, also while a dialog is open, which then closes unanswered.
  void CloseAsAsked();

  // --- The stage (texts are Windows-1250 bytes).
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
  void ShowGameInfo(const formats::IniFile& game) override;
  void ShowAbout() override;
  std::string ChooseGameFile() override;
  // The skin's layout, colours, fonts, pictures and outline, applied at 100 % and then shown
  // at the window's zoom (tfgra_view.cpp).
  void ApplySkin(const formats::IniFile& skin) override;
  // The error guard's box, shown while the node goes on.
  void ReportMediaFailure(const std::string& message) override;
  // The error guard's box, once, while the game goes on.
  void ReportAutosaveFailure(const std::string& message) override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  // While a node is being shown the focus waits for its first action (PlayerAids).
  bool focusNextPrevChild(bool next) override;
  // The Menu key may arrive as a keyboard context-menu request: it opens the menu.
  void contextMenuEvent(QContextMenuEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // The background picture always covers the whole client area.
  void resizeEvent(QResizeEvent* event) override;

 private:
  void CreateControls();
  // Names `widget` after `control`, puts it at its place and size in the design layout, and
  // keeps it for ControlWidget.
  void Place(skin::Control control, QWidget* widget);
  ImageButton* MakeButton(skin::Control control, QWidget* parent, const QString& accessible_name);
  void CreateMenu();
  void ConnectButtons();
  // Works the skin's layout out and puts it on the controls at 100 % (tfgra_skin.cpp).
  void ApplySkinAtDesignSize(const formats::IniFile& skin);
  // Ctrl+plus, Ctrl+=, Ctrl+minus and Ctrl+0 zoom, F11 and (in full screen) Escape switch full
  // screen, F7/F8 and Shift+F7/Shift+F8 set the music's and the sounds' loudness, Ctrl+M mutes
  // both. Returns whether `event` was one of those keys.
  bool ViewKey(const QKeyEvent& event);
  void StepZoom(int direction);
  void StepLoudness(bool music, int direction);
  void ToggleMute();
  // The largest zoom step at most `percent` at which the window fits its screen.
  int FittingZoom(int percent) const;
  // The zoom and the loudness kept from an earlier run.
  void LoadViewSettings();
  // Lays the full-screen view out for the window's present size.
  void LayOutFullScreen();
  // The button of the selected action page that a key stands for, or nullptr.
  ImageButton* ButtonForKey(int key) const;
  // F5 saves, F9 restores, Ctrl+Z undoes a move, each through the error guard. Returns
  // whether `event` was one of those keys.
  bool PlayThroughKey(const QKeyEvent& event);
  // With TALEWRIGHT_TRACE_STATE set, prints the current node and score to standard error,
  // so that tests of the real program can see that a game goes on.
  void TraceState() const;
  // Without a sound device or a MIDI synthesiser the game plays on silently; the first time a
  // sound or music file has been opened, the banner says why nothing is heard.
  void TellOnceWhenSoundIsOff(bool music);

  EnumArray<skin::Control, QWidget*, skin::kControlCount> m_controls;
  skin::WindowLayout m_layout = skin::DesignLayout();
  EnumArray<engine::PicturePage, QWidget*, engine::kPicturePageCount> m_picture_pages;
  EnumArray<engine::ActionPage, QWidget*, engine::kActionPageCount> m_action_pages;
  EnumArray<engine::ActionButton, ImageButton*, engine::kActionButtonCount> m_action_buttons;

  std::unique_ptr<Settings> m_settings;
  std::unique_ptr<PlayerAids> m_aids;
  std::unique_ptr<engine::Game> m_game;
  TFWelcome* m_welcome = nullptr;
  TFAutor* m_autor = nullptr;
  TFAbout* m_about = nullptr;
  ReadmeViewer* m_readme = nullptr;
  HelpWindow* m_help = nullptr;
  bool m_trace_state = false;
  QImage m_item_placeholder;
  QImage m_item_placeholder_icon;  // made once from it, shared by every item without an icon
  bool m_told_sound_off = false;
  std::unique_ptr<WindowZoom> m_zoom;
  int m_zoom_percent = 100;
  bool m_full_screen = false;
  QPoint m_normal_position;
  QWidget* m_backdrop = nullptr;  // black, behind the content in full screen
};

}  // namespace tw::app
