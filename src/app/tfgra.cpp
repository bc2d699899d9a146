#include "app/tfgra.h"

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

#include "app/animated_image.h"
#include "app/dialogs.h"
#include "app/drag_strip.h"
#include "app/error_guard.h"
#include "app/help_window.h"
#include "app/image_button.h"
#include "app/inventory_item.h"
#include "app/item_icon.h"
#include "app/long_lines.h"
#include "app/menu_look.h"
#include "app/player_aids.h"
#include "app/readme_viewer.h"
#include "app/screen_fit.h"
#include "app/settings.h"
#include "app/still_image.h"
#include "app/tfabout.h"
#include "app/tfautor.h"
#include "app/tfwelcome.h"
#include "app/window_mask.h"
#include "app/window_zoom.h"
#include "engine/game.h"
#include "formats/text.h"
#include "formats/win1250.h"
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

TFGra::TFGra(std::vector<std::uint8_t> default_skin, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FGra"));
  setAttribute(Qt::WA_QuitOnClose, false);  // closing runs FormClose, which ends the program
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

  Player = std::make_unique<media::MediaPlayer>();
  MIDI = std::make_unique<media::MediaPlayer>();
  MIDI->OnNotify = [this](media::MediaPlayer& player) {
    Guarded(this, [&] {
      // MIDINotify: the music loops; a stop or a replaced file ends the loop.
      if (player.NotifyValue() == media::NotifyResult::Successful) {
        player.Play();
      }
    });
  };
  // Sounds are decoded in the background: a file that the decoder refuses then is reported
  // as one that could not be opened; for music the sound-off banner also waits for that.
  Player->OnLoaded = [this](media::MediaPlayer&, const std::string& error) {
    if (!error.empty()) {
      Guarded(this, [&] { ReportMediaFailure(error); });
    }
  };
  MIDI->OnLoaded = [this](media::MediaPlayer&, const std::string& error) {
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
  Mask = std::make_unique<WindowMask>(this);
  Mask->SetActive(false);
  m_zoom = std::make_unique<WindowZoom>(*this);
  m_zoom->Capture();

  m_game = std::make_unique<engine::Game>(*this, std::move(default_skin));
  OnQuit = [] { QCoreApplication::quit(); };
}

TFGra::~TFGra() = default;

void TFGra::Place(Control control, QWidget* widget) {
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

ImageButton* TFGra::MakeButton(Control control, QWidget* parent, const QString& accessible_name) {
  auto* button = new ImageButton(parent);
  button->setAccessibleName(accessible_name);
  Place(control, button);
  return button;
}

void TFGra::CreateControls() {
  Skin = new QLabel(this);
  Skin->setObjectName(QStringLiteral("Skin"));
  Skin->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Skin->setGeometry(rect());

  Op1 = new QPlainTextEdit(this);
  Op1->setReadOnly(true);
  Op1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  Op1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Op1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Keys belong to the window (they press the action buttons), not to the text.
  Op1->setFocusPolicy(Qt::NoFocus);
  Place(Control::NodeText, Op1);

  PC1 = new QStackedWidget(this);
  PC1->setFocusPolicy(Qt::NoFocus);
  PC1->setAutoFillBackground(true);
  Place(Control::ActionPanel, PC1);
  Kierunki = MakePage(PC1, "Kierunki");
  Syt = MakePage(PC1, "Syt");
  Koniec = MakePage(PC1, "Koniec");
  Przedm = MakePage(PC1, "Przedm");
  TabSheet1 = MakePage(PC1, "TabSheet1");
  m_action_pages[ActionPage::Blank] = TabSheet1;
  m_action_pages[ActionPage::Choices] = Syt;
  m_action_pages[ActionPage::Directions] = Kierunki;
  m_action_pages[ActionPage::Item] = Przedm;
  m_action_pages[ActionPage::End] = Koniec;

  BG = MakeButton(Control::Up, Kierunki, QStringLiteral("W górę"));
  BD = MakeButton(Control::Down, Kierunki, QStringLiteral("W dół"));
  BL = MakeButton(Control::Left, Kierunki, QStringLiteral("W lewo"));
  BP = MakeButton(Control::Right, Kierunki, QStringLiteral("W prawo"));
  b1 = MakeButton(Control::Choice1, Syt, QStringLiteral("Wybór 1"));
  b2 = MakeButton(Control::Choice2, Syt, QStringLiteral("Wybór 2"));
  b3 = MakeButton(Control::Choice3, Syt, QStringLiteral("Wybór 3"));
  b4 = MakeButton(Control::Choice4, Syt, QStringLiteral("Wybór 4"));
  m_action_buttons[ActionButton::Choice1] = b1;
  m_action_buttons[ActionButton::Choice2] = b2;
  m_action_buttons[ActionButton::Choice3] = b3;
  m_action_buttons[ActionButton::Choice4] = b4;
  m_action_buttons[ActionButton::Up] = BG;
  m_action_buttons[ActionButton::Down] = BD;
  m_action_buttons[ActionButton::Left] = BL;
  m_action_buttons[ActionButton::Right] = BP;
  const std::pair<QLabel**, Control> labels[] = {{&s1, Control::ChoiceLabel1},
                                                 {&s2, Control::ChoiceLabel2},
                                                 {&s3, Control::ChoiceLabel3},
                                                 {&s4, Control::ChoiceLabel4}};
  for (const auto& [label, control] : labels) {
    *label = MakeLabel(Syt, /*transparent=*/false);
    Place(control, *label);
  }
  BEnd = MakeButton(Control::EndButton, Koniec, QStringLiteral("Koniec gry"));
  BItem = MakeButton(Control::ItemButton, Przedm, QStringLiteral("Dalej"));
  PC1->setCurrentWidget(TabSheet1);

  PRys = new QFrame(this);
  PRys->setFrameShape(QFrame::NoFrame);
  PRys->setAutoFillBackground(true);
  Place(Control::PictureFrame, PRys);
  Rys = new QStackedWidget(PRys);
  Rys->setFrameShape(QFrame::NoFrame);
  Rys->setFocusPolicy(Qt::NoFocus);
  Rys->setAutoFillBackground(true);
  Place(Control::PicturePages, Rys);
  Snd = MakePage(Rys, "Snd");
  Anim = MakePage(Rys, "Anim");
  RysT = MakePage(Rys, "RysT");
  Nic = MakePage(Rys, "Nic");
  m_picture_pages[PicturePage::None] = Nic;
  m_picture_pages[PicturePage::Still] = RysT;
  m_picture_pages[PicturePage::Animation] = Anim;
  Ani = new AnimatedImage(Anim);
  Ani->setObjectName(QStringLiteral("Ani"));
  BMP = new StillImage(RysT);
  BMP->setObjectName(QStringLiteral("BMP"));
  for (QWidget* page : {Anim, RysT}) {
    auto* layout = new QStackedLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page == Anim ? static_cast<QWidget*>(Ani) : BMP);
  }

  PMove = new DragStrip(this);
  Place(Control::DragStrip, PMove);

  LP = new QListWidget(this);
  LP->setViewMode(QListView::IconMode);
  LP->setIconSize(QSize(kItemIconSize, kItemIconSize));
  LP->setMovement(QListView::Static);
  LP->setResizeMode(QListView::Adjust);
  LP->setWrapping(true);
  LP->setWordWrap(true);
  LP->setLayoutMode(QListView::Batched);
  LP->setBatchSize(kInventoryLayoutBatch);
  LP->setEditTriggers(QAbstractItemView::NoEditTriggers);
  LP->setFocusPolicy(Qt::NoFocus);
  Place(Control::Inventory, LP);

  BClose = MakeButton(Control::CloseButton, this, QStringLiteral("Zamknij"));
  BMsk = MakeButton(Control::MinimiseButton, this, QStringLiteral("Minimalizuj"));
  BMenu = MakeButton(Control::MenuButton, this, QStringLiteral("Menu"));

  BUwaga = new QLabel(this);
  Place(Control::BannerIcon, BUwaga);
  BUwaga->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  BUwaga->setAttribute(Qt::WA_TranslucentBackground);
  BUwaga->hide();
  LM = MakeLabel(this, /*transparent=*/true);
  Place(Control::BannerText, LM);
  LM->hide();

  MessTim = new QTimer(this);
  MessTim->setObjectName(QStringLiteral("MessTim"));
  MessTim->setInterval(kBannerMilliseconds);
  connect(MessTim, &QTimer::timeout, this, [this] { Guarded(this, [this] { MessTimTimer(); }); });

  Rys->setCurrentWidget(Nic);
}

void TFGra::CreateMenu() {
  auto* menu = new FlatMenu(this);
  menu->setObjectName(QStringLiteral("Menu"));
  Menu = menu;
  MenuItems = AddMainMenuItems(*menu);

  const auto on = [this](QAction* action, auto command) {
    connect(action, &QAction::triggered, this, [this, command] {
      Guarded(this, [this, command] { command(); });
      TraceState();
    });
  };
  on(MenuItems.Otwrzplikzgr1, [this] { m_game->OpenGame(); });
  on(MenuItems.Zagrajponownie1, [this] { m_game->Replay(); });
  on(MenuItems.Koniecgry1, [this] { m_game->EndGame(); });
  on(MenuItems.Autorgry1, [this] { m_game->ShowGameInfo(); });
  on(MenuItems.PlikReadme1, [this] { m_game->ShowReadme(); });
  on(MenuItems.Oprogramie1, [this] { m_game->ShowAbout(); });
  on(MenuItems.Koniec1, [this] { BCloseClick(); });

  // The shortcuts printed in the menu also work as keys while this window is active.
  for (QAction* action : Menu->actions()) {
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

void TFGra::ConnectButtons() {
  const auto on = [this](ImageButton* button, auto handler) {
    connect(button, &QAbstractButton::clicked, this, [this, handler] {
      Guarded(this, [this, handler] { handler(); });
      TraceState();
    });
  };
  on(BClose, [this] { BCloseClick(); });
  on(BMsk, [this] { BMskClick(); });
  on(BMenu, [this] { BMenuClick(); });
  on(BG, [this] { m_game->Walk(engine::Direction::Up); });
  on(BD, [this] { m_game->Walk(engine::Direction::Down); });
  on(BL, [this] { m_game->Walk(engine::Direction::Left); });
  on(BP, [this] { m_game->Walk(engine::Direction::Right); });
  on(b1, [this] { m_game->Choose(1); });
  on(b2, [this] { m_game->Choose(2); });
  on(b3, [this] { m_game->Choose(3); });
  on(b4, [this] { m_game->Choose(4); });
  on(BEnd, [this] { m_game->FinishPlayThrough(); });
  on(BItem, [this] { m_game->TakeItem(); });
}

bool TFGra::FormCreate(const std::vector<std::string>& arguments) {
  Rys->setCurrentWidget(Nic);
  m_item_placeholder = ItemPlaceholderBitmap();
  m_item_placeholder_icon = PlaceholderIcon(m_item_placeholder);
  if (arguments.empty()) {
    return true;
  }
  m_game->SetGamePath(arguments.front());
  return Guarded(this, [this] { m_game->Load(m_game->GamePath()); });
}

void TFGra::SetInfoWindows(TFWelcome* welcome, TFAutor* autor, TFAbout* about) {
  m_welcome = welcome;
  m_autor = autor;
  m_about = about;
  if (m_welcome != nullptr) {
    m_welcome->OnOpen = [this] { Guarded(this, [this] { m_game->OpenGame(); }); };
  }
}

// --- Window handlers.

void TFGra::ShowBanner(const QString& text) {
  LM->setText(text);
  LM->adjustSize();
  LM->show();
  BUwaga->show();
  if (!MessTim->isActive()) {
    MessTim->start();
  }
  m_aids->BannerShown(text);
}

void TFGra::MessTimTimer() {
  LM->hide();
  BUwaga->hide();
  MessTim->stop();
}

void TFGra::BCloseClick() {
  SaveOnClose();
  if (OnQuit) {
    OnQuit();
  }
}

void TFGra::BMskClick() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->isVisible()) {
      widget->showMinimized();
    }
  }
}

QPoint TFGra::MenuPosition() const {
  return BMenu->mapToGlobal(QPoint(0, BMenu->height()));
}

void TFGra::BMenuClick() {
  Menu->popup(MenuPosition());
}

void TFGra::OpenMenuFromKeyboard() {
  Menu->popup(MenuPosition());
  for (QAction* action : Menu->actions()) {
    if (!action->isSeparator() && action->isEnabled() && action->isVisible()) {
      Menu->setActiveAction(action);
      break;
    }
  }
}

void TFGra::keyPressEvent(QKeyEvent* event) {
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

bool TFGra::focusNextPrevChild(bool next) {
  if (m_aids != nullptr && m_aids->NodePending()) {
    return true;
  }
  return QWidget::focusNextPrevChild(next);
}

ImageButton* TFGra::ButtonForKey(int key) const {
  for (const ButtonKey& row : kButtonKeys) {
    if (row.key != key || PC1->currentWidget() != m_action_pages[row.page]) {
      continue;
    }
    auto* button = qobject_cast<ImageButton*>(ControlWidget(row.button));
    return button->isHidden() || !button->isEnabled() ? nullptr : button;
  }
  return nullptr;
}

bool TFGra::PlayThroughKey(const QKeyEvent& event) {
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

void TFGra::contextMenuEvent(QContextMenuEvent* event) {
  if (event->reason() == QContextMenuEvent::Keyboard) {
    event->accept();
    OpenMenuFromKeyboard();
    return;
  }
  QWidget::contextMenuEvent(event);
}

void TFGra::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    TraceState();
  }
}

void TFGra::TraceState() const {
  if (!m_trace_state) {
    return;
  }
  std::fprintf(stderr, "talewright-state: node=%s score=%d inventory=%zu\n",
               formats::VisibleControls(formats::Win1250ToUtf8(m_game->CurrentNode())).c_str(),
               m_game->Score(), m_game->Inventory().size());
  std::fflush(stderr);
}

void TFGra::closeEvent(QCloseEvent* event) {
  // FormClose: as the application's main window, closing it ends the program.
  event->accept();
  SaveOnClose();
  if (OnQuit) {
    OnQuit();
  }
}

void TFGra::SaveOnClose() {
  // Only during a game: once the main window is hidden (the end of a play-through, the
  // welcome window back), there is nothing to go on with.
  if (isVisible()) {
    Guarded(this, [this] { m_game->SaveOnExit(); });
  }
  // Whatever the program still does on its way out (a question left open answers No) leaves
  // the play-through kept as it is now.
  m_game->SetAutosave(false);
}

void TFGra::CloseAsAsked() {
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

void TFGra::OfferAutosave() {
  Guarded(this, [this] { m_game->OfferAutosave(); });
  TraceState();
}

void TFGra::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (m_full_screen) {
    LayOutFullScreen();
  } else {
    Skin->setGeometry(rect());
  }
}

// --- The stage.

void TFGra::SetText(const std::vector<std::string>& lines) {
  QStringList text;
  text.reserve(static_cast<qsizetype>(lines.size()));
  for (const std::string& line : lines) {
    text.append(FromWin1250(line));
  }
  // A line too long to lay out quickly reaches the box cut into shorter lines.
  Op1->setPlainText(WithLongLinesCut(text.join(QLatin1Char('\n'))));
  m_aids->NodeTextShown(Op1->toPlainText());
}

void TFGra::SelectPicturePage(engine::PicturePage page) {
  Rys->setCurrentWidget(m_picture_pages[page]);
}

void TFGra::ClearAnimation() {
  Ani->Clear();
}

void TFGra::LoadAnimation(const std::string& path) {
  Ani->LoadFromFile(path);
}

void TFGra::LoadStillPicture(const std::string& path) {
  BMP->LoadFromFile(path);
}

void TFGra::PlaySound(const std::string& path) {
  Player->SetFileName(path);
  Player->Open();
  TellOnceWhenSoundIsOff(false);
  Player->Play();
}

void TFGra::PlayMusic(const std::string& path) {
  MIDI->SetFileName(path);
  MIDI->Open();
  if (!MIDI->IsLoading()) {
    TellOnceWhenSoundIsOff(true);
  }
  MIDI->Play();
  MIDI->SetNotify(true);
}

void TFGra::TellOnceWhenSoundIsOff(bool music) {
  if (m_told_sound_off) {
    return;
  }
  const bool heard = music ? media::MidiAvailable() : media::AudioAvailable();
  if (!heard) {
    m_told_sound_off = true;
    ShowBanner(QString::fromStdString(media::AudioUnavailableReason()));
  }
}

void TFGra::StopMusic() {
  MIDI->Stop();
}

void TFGra::SelectActionPage(engine::ActionPage page) {
  // Told first: the page that goes may take the focused button with it.
  m_aids->ActionPageSelected();
  PC1->setCurrentWidget(m_action_pages[page]);
}

void TFGra::SetButtonVisible(engine::ActionButton button, bool visible) {
  m_action_buttons[button]->setVisible(visible);
}

void TFGra::SetChoiceLabel(int index, const std::string& text) {
  QLabel* labels[] = {s1, s2, s3, s4};
  ImageButton* buttons[] = {b1, b2, b3, b4};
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

void TFGra::ClearInventory() {
  LP->clear();
  ImList.clear();
}

void TFGra::AddInventoryEntry(const std::string& caption, const std::string& icon_path,
                              const std::string& description) {
  // Items without an icon of their own share the one placeholder picture and icon.
  ImList.push_back(LoadItemIcon(icon_path, m_item_placeholder_icon));
  // The description is a tooltip for the mouse and a description for screen readers.
  LP->addItem(new InventoryItem(m_zoom->ItemIcon(ImList.back()), ShortFromWin1250(caption),
                                ShortFromWin1250(description),
                                static_cast<int>(ImList.size() - 1)));
}

void TFGra::RemoveInventoryEntry(int index) {
  if (index >= 0 && index < LP->count()) {
    delete LP->takeItem(index);
  }
}

void TFGra::ShowBanner(const std::string& text) {
  m_aids->GameMessage(ShortFromWin1250(text));
  ShowBanner(ShortFromWin1250(text));
}

void TFGra::ShowInformation(const std::string& text) {
  m_aids->InformationShown(ShortFromWin1250(text));
  ShowInformationBox(this, ShortFromWin1250(text));
}

bool TFGra::AskYesNo(const std::string& text) {
  m_aids->QuestionAsked(ShortFromWin1250(text));
  return AskYesNoBox(this, ShortFromWin1250(text));
}

void TFGra::SetCaption(const std::string& caption) {
  const QString shown = ShortFromWin1250(caption);
  // A title drops "[*]" (Qt's place for the unsaved-changes mark) unless it is doubled.
  setWindowTitle(QString(shown).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]")));
  // The loader sets the caption once per game started: a new play-through.
  m_aids->PlayStarted(shown);
}

void TFGra::SetMainWindowVisible(bool visible) {
  setVisible(visible);
}

void TFGra::SetWelcomeVisible(bool visible) {
  if (m_welcome != nullptr) {
    m_welcome->setVisible(visible);
  }
}

void TFGra::SetReadmeEnabled(bool enabled) {
  MenuItems.PlikReadme1->setEnabled(enabled);
}

void TFGra::ShowReadme(const std::string& path) {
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

void TFGra::ShowGameInfo(const formats::IniFile& game) {
  if (m_autor != nullptr) {
    m_autor->FormShow(game);
    RunModal(*m_autor);
  }
}

void TFGra::ShowAbout() {
  if (m_about != nullptr) {
    RunModal(*m_about);
  }
}

void TFGra::ReportMediaFailure(const std::string& message) {
  ReportError(this, message);
}

void TFGra::ReportAutosaveFailure(const std::string& message) {
  ReportError(this, message);
}

std::string TFGra::ChooseGameFile() {
  return QFile::encodeName(
             ChooseGameFileDialog(this, QFile::decodeName(m_game->GameFolder().c_str())))
      .toStdString();
}

}  // namespace tw::app
