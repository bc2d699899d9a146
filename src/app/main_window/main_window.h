#pragma once

#include <QImage>
#include <QWidget>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window/item_icon.h"
#include "app/main_window/menu_look.h"
#include "app/widgets/enum_array.h"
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
class MediaCache;
class MediaPlayer;
struct DecodedMedia;
struct MediaRequest;
}  // namespace tw::media

namespace tw::app {

class AnimatedImage;
class DragStrip;
class HelpWindow;
class ImageButton;
class PlayerAids;
class ReadmeViewer;
class Settings;
class StillImage;
class AboutWindow;
class GameInfoWindow;
class WelcomeWindow;
class WindowMask;
class WindowZoom;

// Where the main window first opens, in screen pixels (no skin key sets it).
inline constexpr int kFirstLeft = 193;
inline constexpr int kFirstTop = 173;
// How long the message banner stays, in milliseconds.
inline constexpr int kBannerMilliseconds = 3000;

// The main window: the skinned, shaped game window with its controls, and the engine's stage.
// It holds the game session (tw::engine::Game), both media players, the inventory and its
// pictures, and the banner timer; the controls are its own, placed by the skin's layout
// (tw::skin::ResolveLayout) and reached by the skin's names for them. Every entry point from
// the UI runs through the error guard, so no exception leaves a Qt handler.
class MainWindow : public QWidget, public engine::Stage {
  Q_OBJECT

 public:
  // Creates the control tree in its design state (no outline, no picture and the blank
  // action page, banner hidden). `default_skin` is the built-in skin archive handed to the game.
  explicit MainWindow(std::vector<std::uint8_t> default_skin, QWidget* parent = nullptr);
  ~MainWindow() override;

  // Loads the game at `path` (the command line's), as the open command would load the file it
  // chose; failures are reported and the program goes on. Returns false when the load failed.
  bool LoadGame(const std::string& path);

  // The windows the stage shows besides this one; not owned. Null: the calls that need them
  // do nothing.
  void SetInfoWindows(WelcomeWindow* welcome, GameInfoWindow* game_info, AboutWindow* about);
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

  // --- The controls, by the skin's names for them (skin::Control). Only the skin's layout and
  // the stage's calls change them; these are for reading, the screenshot and the tests.
  // The widget of a button control (the close, minimise and menu buttons, the choices, the
  // directions, the end and item buttons).
  ImageButton* Button(skin::Control control) const;
  // The label of a label control (the choices' labels, the banner's icon and text).
  QLabel* Label(skin::Control control) const;
  QPlainTextEdit* NodeText() const { return m_node_text; }
  QListWidget* InventoryList() const { return m_inventory; }
  // The inventory's pictures, indexed by each entry's picture index.
  const std::vector<QImage>& InventoryImages() const { return m_inventory_images; }
  QStackedWidget* ActionPanel() const { return m_action_panel; }
  QWidget* ActionPageWidget(engine::ActionPage page) const { return m_action_pages[page]; }
  QFrame* PictureFrame() const { return m_picture_frame; }
  QStackedWidget* PicturePages() const { return m_picture_stack; }
  QWidget* PicturePageWidget(engine::PicturePage page) const { return m_picture_pages[page]; }
  StillImage* StillPicture() const { return m_still_picture; }
  AnimatedImage* Animation() const { return m_animation; }
  DragStrip* WindowDragStrip() const { return m_drag_strip; }
  // The skin's background picture, unscaled from the top-left corner.
  QLabel* Background() const { return m_background; }
  // The window's outline (the skin's mask).
  WindowMask* Outline() const { return m_outline.get(); }
  QMenu* MainMenu() const { return m_menu; }
  const MainMenuItems& MenuItems() const { return m_menu_items; }
  // Hides the banner when it runs out.
  QTimer* BannerTimer() const { return m_banner_timer; }
  // The node's sound and the looping music.
  media::MediaPlayer* SoundPlayer() const { return m_sound_player.get(); }
  media::MediaPlayer* MusicPlayer() const { return m_music_player.get(); }

  // --- The next nodes' media (main_window_media.cpp). Once a command has shown a node, the
  // pictures, animations and sounds of the nodes one move away are decoded on worker threads
  // into the cache, so that a move shows them without decoding here; a picture that is not
  // ready when its node shows follows once decoded, the node's text and buttons showing at
  // once. Failures are reported when the node is shown, as a decoding here would report them.
  media::MediaCache& PrefetchCache() { return *m_media; }
  // While held (from the program's start until its first window has been painted), nothing is
  // read ahead; releasing reads ahead for the node shown.
  void HoldPrefetch(bool held);
  // Whether the reading ahead for the node shown has ended: not held, asked for and every
  // file decoded or failed.
  bool NextNodesReady() const;
  // Whether the node's picture or animation is still being decoded.
  bool PicturePending() const;
  // Waits for the pictures that the node waits for, and shows them now.
  void FinishPictures();

  // Ends the program (the close button, the menu's last item, closing this window). Defaults to
  // QCoreApplication::quit; tests replace it.
  std::function<void()> OnQuit;

  // The readme viewer, once the readme command has opened it (owned by this window).
  ReadmeViewer* Readme() const { return m_readme; }

  // --- Handlers of this window.
  void ShowBanner(const QString& text);
  void HideBanner();
  void PressClose();
  void PressMinimise();
  void PressMenu();
  // Where the menu opens: the screen position of the menu button's bottom-left corner.
  QPoint MenuPosition() const;
  // F10, Shift+F10 and the Menu key: the menu opens where the menu button opens it, with its first
  // enabled item active, so that every command can be reached without a mouse.
  void OpenMenuFromKeyboard();

  // --- The view (main_window_view.cpp): zoom, full screen and loudness, each also on keys.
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
  // at the window's zoom (main_window_view.cpp).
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
  // Works the skin's layout out and puts it on the controls at 100 % (main_window_skin.cpp).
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

  // The next nodes' media (main_window_media.cpp).
  // Asks for the media of the next nodes once the command that showed a node has ended.
  void SchedulePrefetch();
  void PrefetchNextNodes();
  // The media of `request` decoded when it is ready, or when its decoding fails at once (a
  // file that is not there); null when it must be decoded first.
  std::shared_ptr<const media::DecodedMedia> DecodedAtOnce(const media::MediaRequest& request);
  // A still picture decoded after its node was shown: shown unless a later one has been.
  void StillPictureDecoded(std::uint64_t ticket, const std::string& path,
                           const media::DecodedMedia& decoded);
  // Shows the still picture awaited, or the one held when none is.
  void ShowStillAwaiting();
  // A failure of the file at `path` met after its node was shown, reported as a media step
  // reports it.
  void ReportLateFailure(const std::exception_ptr& failure, const std::string& path);

  // The controls; each also in m_controls under its skin name.
  QLabel* m_background = nullptr;   // background picture, unscaled from the top-left corner
  QLabel* m_banner_icon = nullptr;  // banner icon, 25 x 25
  QLabel* m_banner_text = nullptr;  // banner text
  ImageButton* m_close_button = nullptr;
  ImageButton* m_minimise_button = nullptr;
  ImageButton* m_menu_button = nullptr;

  QStackedWidget* m_action_panel = nullptr;  // action pages, no tabs
  QWidget* m_directions_page = nullptr;
  QWidget* m_choices_page = nullptr;
  QWidget* m_end_page = nullptr;
  QWidget* m_item_page = nullptr;
  QWidget* m_blank_page = nullptr;
  ImageButton* m_up_button = nullptr;
  ImageButton* m_down_button = nullptr;
  ImageButton* m_left_button = nullptr;
  ImageButton* m_right_button = nullptr;
  ImageButton* m_choice1_button = nullptr;
  ImageButton* m_choice2_button = nullptr;
  ImageButton* m_choice3_button = nullptr;
  ImageButton* m_choice4_button = nullptr;
  QLabel* m_choice1_label = nullptr;
  QLabel* m_choice2_label = nullptr;
  QLabel* m_choice3_label = nullptr;
  QLabel* m_choice4_label = nullptr;
  ImageButton* m_end_button = nullptr;
  ImageButton* m_item_button = nullptr;

  QFrame* m_picture_frame = nullptr;          // picture frame; its margin shows the frame colour
  QStackedWidget* m_picture_stack = nullptr;  // picture pages, no tabs, no frame
  QWidget* m_animation_page = nullptr;
  QWidget* m_still_page = nullptr;
  QWidget* m_no_picture_page = nullptr;
  StillImage* m_still_picture = nullptr;
  AnimatedImage* m_animation = nullptr;
  std::unique_ptr<media::MediaPlayer> m_sound_player;  // node sounds
  std::unique_ptr<media::MediaPlayer> m_music_player;  // background music
  // The next nodes' media, and the pictures decoded after their node showed: each load of a
  // still picture or an animation has a ticket, the later the larger.
  std::unique_ptr<media::MediaCache> m_media;
  QTimer* m_prefetch_timer = nullptr;
  bool m_prefetch_held = false;
  std::uint64_t m_still_ticket = 0;
  std::uint64_t m_still_shown = 0;                       // the ticket of the still picture shown
  std::map<std::uint64_t, std::string> m_still_awaited;  // tickets being decoded, their files
  std::uint64_t m_animation_ticket = 0;                  // of the latest load or clear
  bool m_animation_awaited = false;                      // the latest load is being decoded

  DragStrip* m_drag_strip = nullptr;   // transparent drag strip
  QListWidget* m_inventory = nullptr;  // inventory, 32 x 32 icons
  std::vector<QImage>
      m_inventory_images;  // the inventory's image list, indexed by entry image index
  QPlainTextEdit* m_node_text = nullptr;  // node text
  std::unique_ptr<WindowMask> m_outline;
  QMenu* m_menu = nullptr;
  MainMenuItems m_menu_items;  // the nine items of the menu, by their names
  QTimer* m_banner_timer = nullptr;

  EnumArray<skin::Control, QWidget*, skin::kControlCount> m_controls;
  skin::WindowLayout m_layout = skin::DesignLayout();
  EnumArray<engine::PicturePage, QWidget*, engine::kPicturePageCount> m_picture_pages;
  EnumArray<engine::ActionPage, QWidget*, engine::kActionPageCount> m_action_pages;
  EnumArray<engine::ActionButton, ImageButton*, engine::kActionButtonCount> m_action_buttons;

  std::unique_ptr<Settings> m_settings;
  std::unique_ptr<PlayerAids> m_aids;
  std::unique_ptr<engine::Game> m_game;
  WelcomeWindow* m_welcome = nullptr;
  GameInfoWindow* m_game_info = nullptr;
  AboutWindow* m_about = nullptr;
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
