#include "app/main_window/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFile>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QTextDocument>
#include <QTimer>
#include <cstdio>

#include "app/core/dialogs.h"
#include "app/core/error_guard.h"
#include "app/core/settings.h"
#include "app/main_window/inventory_item.h"
#include "app/main_window/item_icon.h"
#include "app/main_window/menu_look.h"
#include "app/main_window/player_aids.h"
#include "app/main_window/window_mask.h"
#include "app/main_window/window_zoom.h"
#include "app/widgets/animated_image.h"
#include "app/widgets/drag_strip.h"
#include "app/widgets/image_button.h"
#include "app/widgets/long_lines.h"
#include "app/widgets/screen_fit.h"
#include "app/widgets/still_image.h"
#include "app/windows/about_window.h"
#include "app/windows/game_info_window.h"
#include "app/windows/help_window.h"
#include "app/windows/readme_viewer.h"
#include "app/windows/welcome_window.h"
#include "engine/game.h"
#include "formats/text.h"
#include "formats/win1250.h"
#include "media/media_cache.h"
#include "media/media_player.h"

namespace tw::app {
namespace {

using engine::ActionButton;
using engine::ActionPage;
using engine::PicturePage;
using skin::Control;

// The window font: Tahoma at 8 points (fontconfig picks the nearest installed family).
constexpr const char* kWindowFontFamily = "Tahoma";
constexpr int kWindowFontPoints = 8;

// The keys that press an action button, each on the page that shows the button.
struct ButtonKey {
  ActionPage page;
  int key;
  Control button;
};
constexpr ButtonKey kButtonKeys[] = {
    {ActionPage::Choices, Qt::Key_1, Control::Choice1},
    {ActionPage::Choices, Qt::Key_2, Control::Choice2},
    {ActionPage::Choices, Qt::Key_3, Control::Choice3},
    {ActionPage::Choices, Qt::Key_4, Control::Choice4},
    {ActionPage::Directions, Qt::Key_Up, Control::Up},
    {ActionPage::Directions, Qt::Key_Down, Control::Down},
    {ActionPage::Directions, Qt::Key_Left, Control::Left},
    {ActionPage::Directions, Qt::Key_Right, Control::Right},
    {ActionPage::Item, Qt::Key_Return, Control::ItemButton},
    {ActionPage::Item, Qt::Key_Enter, Control::ItemButton},
    {ActionPage::End, Qt::Key_Return, Control::EndButton},
    {ActionPage::End, Qt::Key_Enter, Control::EndButton},
};

// Rows of the inventory laid out at a time: a few screens' worth, so that thousands of rows
// are laid out between the player's events instead of in one pause.
constexpr int kInventoryLayoutBatch = 200;

QString FromWin1250(const std::string& text) {
  return QString::fromStdString(formats::Win1250ToUtf8(text));
}

// A game's text for a label, a box or the caption: cut where no screen could show more.
QString ShortFromWin1250(const std::string& text) {
  return ShortText(FromWin1250(text.substr(0, kMaxShortText)));
}

QLabel* MakeLabel(QWidget* parent, bool transparent) {
  auto* label = new QLabel(parent);
  label->setAutoFillBackground(!transparent);
  label->setTextFormat(Qt::PlainText);
  return label;
}

QWidget* MakePage(QStackedWidget* stack, const char* name) {
  auto* page = new QWidget(stack);
  page->setObjectName(QString::fromLatin1(name));
  stack->addWidget(page);
  return page;
}

}  // namespace

MainWindow::MainWindow(std::vector<std::uint8_t> default_skin, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("MainWindow"));
  setAttribute(Qt::WA_QuitOnClose, false);  // closing it ends the program (closeEvent)
  setFont(QFont(QString::fromLatin1(kWindowFontFamily), kWindowFontPoints));
  QPalette window_palette = palette();
  window_palette.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));  // clSilver
  setPalette(window_palette);
  setAutoFillBackground(true);
  setFocusPolicy(Qt::StrongFocus);
  // Before any skin: the size that a skin without one gives.
  m_controls[Control::Window] = this;
  const skin::Rect& design = m_layout[Control::Window].rect;
  resize(design.width, design.height);
  move(kFirstLeft, kFirstTop);
  // On a small or scaled screen the window still opens wholly on it.
  KeepInsideScreenWhenShown(*this);
  m_trace_state = qEnvironmentVariableIsSet("TALEWRIGHT_TRACE_STATE");

  m_media = std::make_unique<media::MediaCache>();
  m_prefetch_timer = new QTimer(this);
  m_prefetch_timer->setSingleShot(true);
  m_prefetch_timer->setInterval(0);
  connect(m_prefetch_timer, &QTimer::timeout, this, [this] { PrefetchNextNodes(); });
  m_sound_player = std::make_unique<media::MediaPlayer>();
  m_music_player = std::make_unique<media::MediaPlayer>();
  m_music_player->OnNotify = [this](media::MediaPlayer& player) {
    Guarded(this, [&] {
      // The music loops; a stop or a replaced file ends the loop.
      if (player.NotifyValue() == media::NotifyResult::Successful) {
        player.Play();
      }
    });
  };
  // Sounds are decoded in the background: a file that the decoder refuses then is reported
  // as one that could not be opened; for music the sound-off banner also waits for that.
  m_sound_player->OnLoaded = [this](media::MediaPlayer&, const std::string& error) {
    if (!error.empty()) {
      Guarded(this, [&] { ReportMediaFailure(error); });
    }
  };
  m_music_player->OnLoaded = [this](media::MediaPlayer&, const std::string& error) {
    Guarded(this, [&] {
      if (!error.empty()) {
        ReportMediaFailure(error);
      } else {
        TellOnceWhenSoundIsOff(true);
      }
    });
  };

  CreateControls();
  CreateMenu();
  m_settings = std::make_unique<Settings>(Settings::LoadUserSettings());
  // A change that cannot be kept for the next run still holds for this one; the player
  // learns why it was not kept.
  m_settings->OnWriteFailed = [this](const QString& message) { ShowWarningBox(this, message); };
  // Before the buttons' handlers: the aids hear of an action before the move it starts.
  m_aids = std::make_unique<PlayerAids>(*this, *m_settings);
  LoadViewSettings();
  ConnectButtons();
  m_outline = std::make_unique<WindowMask>(this);
  m_outline->SetActive(false);
  m_zoom = std::make_unique<WindowZoom>(*this);
  m_zoom->Capture();

  m_item_placeholder = ItemPlaceholderBitmap();
  m_item_placeholder_icon = PlaceholderIcon(m_item_placeholder);
  m_game = std::make_unique<engine::Game>(*this, std::move(default_skin));
  OnQuit = [] { QCoreApplication::quit(); };
}

MainWindow::~MainWindow() = default;

ImageButton* MainWindow::Button(Control control) const {
  return qobject_cast<ImageButton*>(m_controls[control]);
}

QLabel* MainWindow::Label(Control control) const {
  return qobject_cast<QLabel*>(m_controls[control]);
}

void MainWindow::Place(Control control, QWidget* widget) {
  const std::string_view name = skin::ControlName(control);
  widget->setObjectName(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
  const skin::Rect& design = m_layout[control].rect;
  widget->move(design.left, design.top);
  // Buttons take their pictures' size and labels their texts' once they have them.
  const skin::Sizing sizing = skin::InfoOf(control).sizing;
  if (sizing != skin::Sizing::FollowsPicture && sizing != skin::Sizing::FollowsText) {
    widget->resize(design.width, design.height);
  }
  m_controls[control] = widget;
}

ImageButton* MainWindow::MakeButton(Control control, QWidget* parent,
                                    const QString& accessible_name) {
  auto* button = new ImageButton(parent);
  button->setAccessibleName(accessible_name);
  Place(control, button);
  return button;
}

void MainWindow::CreateControls() {
  m_background = new QLabel(this);
  m_background->setObjectName(QStringLiteral("Background"));
  m_background->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  m_background->setGeometry(rect());

  m_node_text = new QPlainTextEdit(this);
  m_node_text->setReadOnly(true);
  m_node_text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  m_node_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_node_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Keys belong to the window (they press the action buttons), not to the text.
  m_node_text->setFocusPolicy(Qt::NoFocus);
  Place(Control::NodeText, m_node_text);

  m_action_panel = new QStackedWidget(this);
  m_action_panel->setFocusPolicy(Qt::NoFocus);
  m_action_panel->setAutoFillBackground(true);
  Place(Control::ActionPanel, m_action_panel);
  m_directions_page = MakePage(m_action_panel, "DirectionsPage");
  m_choices_page = MakePage(m_action_panel, "ChoicesPage");
  m_end_page = MakePage(m_action_panel, "EndPage");
  m_item_page = MakePage(m_action_panel, "ItemPage");
  m_blank_page = MakePage(m_action_panel, "BlankPage");
  m_action_pages[ActionPage::Blank] = m_blank_page;
  m_action_pages[ActionPage::Choices] = m_choices_page;
  m_action_pages[ActionPage::Directions] = m_directions_page;
  m_action_pages[ActionPage::Item] = m_item_page;
  m_action_pages[ActionPage::End] = m_end_page;

  m_up_button = MakeButton(Control::Up, m_directions_page, QStringLiteral("W górę"));
  m_down_button = MakeButton(Control::Down, m_directions_page, QStringLiteral("W dół"));
  m_left_button = MakeButton(Control::Left, m_directions_page, QStringLiteral("W lewo"));
  m_right_button = MakeButton(Control::Right, m_directions_page, QStringLiteral("W prawo"));
  m_choice1_button = MakeButton(Control::Choice1, m_choices_page, QStringLiteral("Wybór 1"));
  m_choice2_button = MakeButton(Control::Choice2, m_choices_page, QStringLiteral("Wybór 2"));
  m_choice3_button = MakeButton(Control::Choice3, m_choices_page, QStringLiteral("Wybór 3"));
  m_choice4_button = MakeButton(Control::Choice4, m_choices_page, QStringLiteral("Wybór 4"));
  m_action_buttons[ActionButton::Choice1] = m_choice1_button;
  m_action_buttons[ActionButton::Choice2] = m_choice2_button;
  m_action_buttons[ActionButton::Choice3] = m_choice3_button;
  m_action_buttons[ActionButton::Choice4] = m_choice4_button;
  m_action_buttons[ActionButton::Up] = m_up_button;
  m_action_buttons[ActionButton::Down] = m_down_button;
  m_action_buttons[ActionButton::Left] = m_left_button;
  m_action_buttons[ActionButton::Right] = m_right_button;
  const std::pair<QLabel**, Control> labels[] = {{&m_choice1_label, Control::ChoiceLabel1},
                                                 {&m_choice2_label, Control::ChoiceLabel2},
                                                 {&m_choice3_label, Control::ChoiceLabel3},
                                                 {&m_choice4_label, Control::ChoiceLabel4}};
  for (const auto& [label, control] : labels) {
    *label = MakeLabel(m_choices_page, /*transparent=*/false);
    Place(control, *label);
  }
  m_end_button = MakeButton(Control::EndButton, m_end_page, QStringLiteral("Koniec gry"));
  m_item_button = MakeButton(Control::ItemButton, m_item_page, QStringLiteral("Dalej"));
  m_action_panel->setCurrentWidget(m_blank_page);

  m_picture_frame = new QFrame(this);
  m_picture_frame->setFrameShape(QFrame::NoFrame);
  m_picture_frame->setAutoFillBackground(true);
  Place(Control::PictureFrame, m_picture_frame);
  m_picture_stack = new QStackedWidget(m_picture_frame);
  m_picture_stack->setFrameShape(QFrame::NoFrame);
  m_picture_stack->setFocusPolicy(Qt::NoFocus);
  m_picture_stack->setAutoFillBackground(true);
  Place(Control::PicturePages, m_picture_stack);
  m_animation_page = MakePage(m_picture_stack, "AnimationPage");
  m_still_page = MakePage(m_picture_stack, "StillPicturePage");
  m_no_picture_page = MakePage(m_picture_stack, "NoPicturePage");
  m_picture_pages[PicturePage::None] = m_no_picture_page;
  m_picture_pages[PicturePage::Still] = m_still_page;
  m_picture_pages[PicturePage::Animation] = m_animation_page;
  m_animation = new AnimatedImage(m_animation_page);
  m_animation->setObjectName(QStringLiteral("Animation"));
  m_still_picture = new StillImage(m_still_page);
  m_still_picture->setObjectName(QStringLiteral("StillPicture"));
  for (QWidget* page : {m_animation_page, m_still_page}) {
    auto* layout = new QStackedLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page == m_animation_page ? static_cast<QWidget*>(m_animation)
                                               : m_still_picture);
  }

  m_drag_strip = new DragStrip(this);
  Place(Control::DragStrip, m_drag_strip);

  m_inventory = new QListWidget(this);
  m_inventory->setViewMode(QListView::IconMode);
  m_inventory->setIconSize(QSize(kItemIconSize, kItemIconSize));
  m_inventory->setMovement(QListView::Static);
  m_inventory->setResizeMode(QListView::Adjust);
  m_inventory->setWrapping(true);
  m_inventory->setWordWrap(true);
  m_inventory->setLayoutMode(QListView::Batched);
  m_inventory->setBatchSize(kInventoryLayoutBatch);
  m_inventory->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_inventory->setFocusPolicy(Qt::NoFocus);
  Place(Control::Inventory, m_inventory);

  m_close_button = MakeButton(Control::CloseButton, this, QStringLiteral("Zamknij"));
  m_minimise_button = MakeButton(Control::MinimiseButton, this, QStringLiteral("Minimalizuj"));
  m_menu_button = MakeButton(Control::MenuButton, this, QStringLiteral("Menu"));

  m_banner_icon = new QLabel(this);
  Place(Control::BannerIcon, m_banner_icon);
  m_banner_icon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  m_banner_icon->setAttribute(Qt::WA_TranslucentBackground);
  m_banner_icon->hide();
  m_banner_text = MakeLabel(this, /*transparent=*/true);
  Place(Control::BannerText, m_banner_text);
  m_banner_text->hide();

  m_banner_timer = new QTimer(this);
  m_banner_timer->setObjectName(QStringLiteral("BannerTimer"));
  m_banner_timer->setInterval(kBannerMilliseconds);
  connect(m_banner_timer, &QTimer::timeout, this,
          [this] { Guarded(this, [this] { HideBanner(); }); });

  m_picture_stack->setCurrentWidget(m_no_picture_page);
}

void MainWindow::CreateMenu() {
  auto* menu = new FlatMenu(this);
  menu->setObjectName(QStringLiteral("Menu"));
  m_menu = menu;
  m_menu_items = AddMainMenuItems(*menu);

  const auto on = [this](QAction* action, auto command) {
    connect(action, &QAction::triggered, this, [this, command] {
      Guarded(this, [this, command] { command(); });
      TraceState();
    });
  };
  on(m_menu_items.open_game, [this] { m_game->OpenGame(); });
  on(m_menu_items.play_again, [this] { m_game->Replay(); });
  on(m_menu_items.end_game, [this] { m_game->EndGame(); });
  on(m_menu_items.game_info, [this] { m_game->ShowGameInfo(); });
  on(m_menu_items.readme, [this] { m_game->ShowReadme(); });
  on(m_menu_items.about, [this] { m_game->ShowAbout(); });
  on(m_menu_items.quit, [this] { PressClose(); });

  // The shortcuts printed in the menu also work as keys while this window is active.
  for (QAction* action : m_menu->actions()) {
    const QString sequence = ShortcutText(action->text());
    if (sequence.isEmpty()) {
      continue;
    }
    auto* shortcut = new QShortcut(QKeySequence(sequence), this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, [action] {
      if (action->isEnabled()) {
        action->trigger();
      }
    });
  }
}

void MainWindow::ConnectButtons() {
  const auto on = [this](ImageButton* button, auto handler) {
    connect(button, &QAbstractButton::clicked, this, [this, handler] {
      Guarded(this, [this, handler] { handler(); });
      TraceState();
    });
  };
  on(m_close_button, [this] { PressClose(); });
  on(m_minimise_button, [this] { PressMinimise(); });
  on(m_menu_button, [this] { PressMenu(); });
  on(m_up_button, [this] { m_game->Walk(engine::Direction::Up); });
  on(m_down_button, [this] { m_game->Walk(engine::Direction::Down); });
  on(m_left_button, [this] { m_game->Walk(engine::Direction::Left); });
  on(m_right_button, [this] { m_game->Walk(engine::Direction::Right); });
  on(m_choice1_button, [this] { m_game->Choose(1); });
  on(m_choice2_button, [this] { m_game->Choose(2); });
  on(m_choice3_button, [this] { m_game->Choose(3); });
  on(m_choice4_button, [this] { m_game->Choose(4); });
  on(m_end_button, [this] { m_game->FinishPlayThrough(); });
  on(m_item_button, [this] { m_game->TakeItem(); });
}

bool MainWindow::LoadGame(const std::string& path) {
  m_game->SetGamePath(path);
  return Guarded(this, [this] { m_game->Load(m_game->GamePath()); });
}

void MainWindow::SetInfoWindows(WelcomeWindow* welcome, GameInfoWindow* game_info,
                                AboutWindow* about) {
  m_welcome = welcome;
  m_game_info = game_info;
  m_about = about;
  if (m_welcome != nullptr) {
    m_welcome->OnOpen = [this] { Guarded(this, [this] { m_game->OpenGame(); }); };
  }
}

// --- Window handlers.

void MainWindow::ShowBanner(const QString& text) {
  m_banner_text->setText(text);
  m_banner_text->adjustSize();
  m_banner_text->show();
  m_banner_icon->show();
  if (!m_banner_timer->isActive()) {
    m_banner_timer->start();
  }
  m_aids->BannerShown(text);
}

void MainWindow::HideBanner() {
  m_banner_text->hide();
  m_banner_icon->hide();
  m_banner_timer->stop();
}

void MainWindow::PressClose() {
  SaveOnClose();
  if (OnQuit) {
    OnQuit();
  }
}

void MainWindow::PressMinimise() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->isVisible()) {
      widget->showMinimized();
    }
  }
}

QPoint MainWindow::MenuPosition() const {
  return m_menu_button->mapToGlobal(QPoint(0, m_menu_button->height()));
}

void MainWindow::PressMenu() {
  m_menu->popup(MenuPosition());
}

void MainWindow::OpenMenuFromKeyboard() {
  m_menu->popup(MenuPosition());
  for (QAction* action : m_menu->actions()) {
    if (!action->isSeparator() && action->isEnabled() && action->isVisible()) {
      m_menu->setActiveAction(action);
      break;
    }
  }
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  const bool menu_key = event->key() == Qt::Key_Menu ||
                        (event->key() == Qt::Key_F10 &&
                         (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier));
  if (menu_key) {
    event->accept();
    OpenMenuFromKeyboard();
    return;
  }
  if (event->key() == Qt::Key_F1 && modifiers == Qt::NoModifier && m_help != nullptr) {
    event->accept();
    m_help->ShowHelp();
    return;
  }
  if (ViewKey(*event)) {
    event->accept();
    return;
  }
  if (PlayThroughKey(*event)) {
    event->accept();
    return;
  }
  if (modifiers != Qt::NoModifier) {
    QWidget::keyPressEvent(event);
    return;
  }
  ImageButton* button = ButtonForKey(event->key());
  if (button == nullptr) {
    QWidget::keyPressEvent(event);
    return;
  }
  event->accept();
  // The same path as a mouse click: the guarded click handler of the button.
  button->click();
}

bool MainWindow::focusNextPrevChild(bool next) {
  if (m_aids != nullptr && m_aids->NodePending()) {
    return true;
  }
  return QWidget::focusNextPrevChild(next);
}

ImageButton* MainWindow::ButtonForKey(int key) const {
  for (const ButtonKey& row : kButtonKeys) {
    if (row.key != key || m_action_panel->currentWidget() != m_action_pages[row.page]) {
      continue;
    }
    auto* button = qobject_cast<ImageButton*>(ControlWidget(row.button));
    return button->isHidden() || !button->isEnabled() ? nullptr : button;
  }
  return nullptr;
}

bool MainWindow::PlayThroughKey(const QKeyEvent& event) {
  const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
  std::function<void()> command;
  if (modifiers == Qt::NoModifier && event.key() == Qt::Key_F5) {
    command = [this] { m_game->SaveGame(); };
  } else if (modifiers == Qt::NoModifier && event.key() == Qt::Key_F9) {
    command = [this] { m_game->RestoreGame(); };
  } else if (modifiers == Qt::ControlModifier && event.key() == Qt::Key_Z) {
    command = [this] { m_game->Undo(); };
  } else {
    return false;
  }
  Guarded(this, command);
  TraceState();
  return true;
}

void MainWindow::contextMenuEvent(QContextMenuEvent* event) {
  if (event->reason() == QContextMenuEvent::Keyboard) {
    event->accept();
    OpenMenuFromKeyboard();
    return;
  }
  QWidget::contextMenuEvent(event);
}

void MainWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    TraceState();
  }
}

void MainWindow::TraceState() const {
  if (!m_trace_state) {
    return;
  }
  std::fprintf(stderr, "talewright-state: node=%s score=%d inventory=%zu\n",
               formats::VisibleControls(formats::Win1250ToUtf8(m_game->CurrentNode())).c_str(),
               m_game->Score(), m_game->Inventory().size());
  std::fflush(stderr);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // As the application's main window, closing it ends the program.
  event->accept();
  SaveOnClose();
  if (OnQuit) {
    OnQuit();
  }
}

void MainWindow::SaveOnClose() {
  // Only during a game: once the main window is hidden (the end of a play-through, the
  // welcome window back), there is nothing to go on with.
  if (isVisible()) {
    Guarded(this, [this] { m_game->SaveOnExit(); });
  }
  // Whatever the program still does on its way out (a question left open answers No) leaves
  // the play-through kept as it is now.
  m_game->SetAutosave(false);
}

void MainWindow::CloseAsAsked() {
  if (QApplication::activeModalWidget() != nullptr) {
    // A dialog may stand in the middle of a command (a move's error box): the autosave keeps
    // the play-through as the last finished command left it, never half a move.
    m_game->SetAutosave(false);
  } else {
    SaveOnClose();
  }
  // Unlike quit, which a question box that cannot be closed would refuse, exit ends every
  // event loop, the dialogs' too; a question asked before the program's own loop runs (the
  // offer to go on) is left that way, and the loop, once it runs, ends at once.
  QCoreApplication::exit(0);
  QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
}

void MainWindow::OfferAutosave() {
  Guarded(this, [this] { m_game->OfferAutosave(); });
  TraceState();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (m_full_screen) {
    LayOutFullScreen();
  } else {
    m_background->setGeometry(rect());
  }
}

// --- The stage.

void MainWindow::SetText(const std::vector<std::string>& lines) {
  QStringList text;
  text.reserve(static_cast<qsizetype>(lines.size()));
  for (const std::string& line : lines) {
    text.append(FromWin1250(line));
  }
  // A line too long to lay out quickly reaches the box cut into shorter lines.
  m_node_text->setPlainText(WithLongLinesCut(text.join(QLatin1Char('\n'))));
  m_aids->NodeTextShown(m_node_text->toPlainText());
  SchedulePrefetch();
}

void MainWindow::SelectPicturePage(engine::PicturePage page) {
  m_picture_stack->setCurrentWidget(m_picture_pages[page]);
}

void MainWindow::PlayMusic(const std::string& path) {
  m_music_player->SetFileName(path);
  m_music_player->Open();
  if (!m_music_player->IsLoading()) {
    TellOnceWhenSoundIsOff(true);
  }
  m_music_player->Play();
  m_music_player->SetNotify(true);
}

void MainWindow::TellOnceWhenSoundIsOff(bool music) {
  if (m_told_sound_off) {
    return;
  }
  const bool heard = music ? media::MidiAvailable() : media::AudioAvailable();
  if (!heard) {
    m_told_sound_off = true;
    ShowBanner(QString::fromStdString(media::AudioUnavailableReason()));
  }
}

void MainWindow::StopMusic() {
  m_music_player->Stop();
}

void MainWindow::SelectActionPage(engine::ActionPage page) {
  // Told first: the page that goes may take the focused button with it.
  m_aids->ActionPageSelected();
  m_action_panel->setCurrentWidget(m_action_pages[page]);
  SchedulePrefetch();
}

void MainWindow::SetButtonVisible(engine::ActionButton button, bool visible) {
  m_action_buttons[button]->setVisible(visible);
}

void MainWindow::SetChoiceLabel(int index, const std::string& text) {
  QLabel* labels[] = {m_choice1_label, m_choice2_label, m_choice3_label, m_choice4_label};
  ImageButton* buttons[] = {m_choice1_button, m_choice2_button, m_choice3_button, m_choice4_button};
  if (index < 1 || index > 4) {
    return;
  }
  QLabel* label = labels[index - 1];
  label->setText(ShortFromWin1250(text));
  label->adjustSize();
  // Screen readers announce the choice by its number and label.
  buttons[index - 1]->setAccessibleName(
      text.empty() ? QStringLiteral("Wybór %1").arg(index)
                   : QStringLiteral("%1: %2").arg(index).arg(label->text()));
}

void MainWindow::ClearInventory() {
  m_inventory->clear();
  m_inventory_images.clear();
}

void MainWindow::AddInventoryEntry(const std::string& caption, const std::string& icon_path,
                                   const std::string& description) {
  // Items without an icon of their own share the one placeholder picture and icon.
  m_inventory_images.push_back(LoadItemIcon(icon_path, m_item_placeholder_icon));
  // The description is a tooltip for the mouse and a description for screen readers.
  m_inventory->addItem(new InventoryItem(m_zoom->ItemIcon(m_inventory_images.back()),
                                         ShortFromWin1250(caption), ShortFromWin1250(description),
                                         static_cast<int>(m_inventory_images.size() - 1)));
}

void MainWindow::RemoveInventoryEntry(int index) {
  if (index >= 0 && index < m_inventory->count()) {
    delete m_inventory->takeItem(index);
  }
}

void MainWindow::ShowBanner(const std::string& text) {
  m_aids->GameMessage(ShortFromWin1250(text));
  ShowBanner(ShortFromWin1250(text));
}

void MainWindow::ShowInformation(const std::string& text) {
  m_aids->InformationShown(ShortFromWin1250(text));
  ShowInformationBox(this, ShortFromWin1250(text));
}

bool MainWindow::AskYesNo(const std::string& text) {
  m_aids->QuestionAsked(ShortFromWin1250(text));
  return AskYesNoBox(this, ShortFromWin1250(text));
}

void MainWindow::SetCaption(const std::string& caption) {
  const QString shown = ShortFromWin1250(caption);
  // A title drops "[*]" (Qt's place for the unsaved-changes mark) unless it is doubled.
  setWindowTitle(QString(shown).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]")));
  // The loader sets the caption once per game started: a new play-through.
  m_aids->PlayStarted(shown);
}

void MainWindow::SetMainWindowVisible(bool visible) {
  setVisible(visible);
}

void MainWindow::SetWelcomeVisible(bool visible) {
  if (m_welcome != nullptr) {
    m_welcome->setVisible(visible);
  }
}

void MainWindow::SetReadmeEnabled(bool enabled) {
  m_menu_items.readme->setEnabled(enabled);
}

void MainWindow::ShowReadme(const std::string& path) {
  if (m_readme == nullptr) {
    m_readme = new ReadmeViewer(this);
  }
  // A readme that cannot be read is not reported, as a launcher that fails to start is not.
  if (m_readme->Open(path)) {
    m_readme->show();
    m_readme->raise();
    m_readme->activateWindow();
  }
}

void MainWindow::ShowGameInfo(const formats::IniFile& game) {
  if (m_game_info != nullptr) {
    m_game_info->Fill(game);
    RunModal(*m_game_info);
  }
}

void MainWindow::ShowAbout() {
  if (m_about != nullptr) {
    RunModal(*m_about);
  }
}

void MainWindow::ReportMediaFailure(const std::string& message) {
  ReportError(this, message);
}

void MainWindow::ReportAutosaveFailure(const std::string& message) {
  ReportError(this, message);
}

std::string MainWindow::ChooseGameFile() {
  return QFile::encodeName(
             ChooseGameFileDialog(this, QFile::decodeName(m_game->GameFolder().c_str())))
      .toStdString();
}

}  // namespace tw::app
