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
#include <QTimer>
#include <cstdio>

#include "app/animated_image.h"
#include "app/dialogs.h"
#include "app/drag_strip.h"
#include "app/error_guard.h"
#include "app/help_window.h"
#include "app/image_button.h"
#include "app/item_icon.h"
#include "app/menu_look.h"
#include "app/readme_viewer.h"
#include "app/screen_fit.h"
#include "app/still_image.h"
#include "app/tfabout.h"
#include "app/tfautor.h"
#include "app/tfwelcome.h"
#include "app/window_mask.h"
#include "engine/game.h"
#include "formats/win1250.h"
#include "media/media_player.h"

namespace tw::app {
namespace {

// The window's design size, before any skin is applied (the empty skin's size).
constexpr int kDesignWidth = 623;
constexpr int kDesignHeight = 364;
// The window font: Tahoma at 8 points (fontconfig picks the nearest installed family).
constexpr const char* kWindowFontFamily = "Tahoma";
constexpr int kWindowFontPoints = 8;
// The banner icon's fixed area.
constexpr int kBannerIconSide = 25;

QString FromWin1250(const std::string& text) {
  return QString::fromStdString(formats::Win1250ToUtf8(text));
}

QLabel* MakeLabel(QWidget* parent, const QPoint& position, bool transparent) {
  auto* label = new QLabel(parent);
  label->move(position);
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

ImageButton* MakeButton(QWidget* parent, const char* name, const QString& accessible_name,
                        const QPoint& position) {
  auto* button = new ImageButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setAccessibleName(accessible_name);
  button->move(position);
  return button;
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
  resize(kDesignWidth, kDesignHeight);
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
  ConnectButtons();
  Mask = std::make_unique<WindowMask>(this);
  Mask->SetActive(false);

  m_game = std::make_unique<engine::Game>(*this, std::move(default_skin));
  OnQuit = [] { QCoreApplication::quit(); };
}

TFGra::~TFGra() = default;

void TFGra::CreateControls() {
  Skin = new QLabel(this);
  Skin->setObjectName(QStringLiteral("Skin"));
  Skin->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Skin->setGeometry(rect());

  Op1 = new QPlainTextEdit(this);
  Op1->setObjectName(QStringLiteral("Op1"));
  Op1->setReadOnly(true);
  Op1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  Op1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Op1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Keys belong to the window (they press the action buttons), not to the text.
  Op1->setFocusPolicy(Qt::NoFocus);
  Op1->setGeometry(24, 49, 209, 88);

  PC1 = new QStackedWidget(this);
  PC1->setObjectName(QStringLiteral("PC1"));
  PC1->setFocusPolicy(Qt::NoFocus);
  PC1->setAutoFillBackground(true);
  PC1->setGeometry(24, 144, 209, 153);
  Kierunki = MakePage(PC1, "Kierunki");
  Syt = MakePage(PC1, "Syt");
  Koniec = MakePage(PC1, "Koniec");
  Przedm = MakePage(PC1, "Przedm");
  TabSheet1 = MakePage(PC1, "TabSheet1");

  BG = MakeButton(Kierunki, "BG", QStringLiteral("W górę"), QPoint(464, 16));
  BD = MakeButton(Kierunki, "BD", QStringLiteral("W dół"), QPoint(464, 16));
  BL = MakeButton(Kierunki, "BL", QStringLiteral("W lewo"), QPoint(464, 16));
  BP = MakeButton(Kierunki, "BP", QStringLiteral("W prawo"), QPoint(464, 16));
  b1 = MakeButton(Syt, "b1", QStringLiteral("Wybór 1"), QPoint(464, 16));
  b2 = MakeButton(Syt, "b2", QStringLiteral("Wybór 2"), QPoint(464, 16));
  b3 = MakeButton(Syt, "b3", QStringLiteral("Wybór 3"), QPoint(464, 16));
  b4 = MakeButton(Syt, "b4", QStringLiteral("Wybór 4"), QPoint(464, 16));
  QLabel** labels[] = {&s1, &s2, &s3, &s4};
  for (int i = 0; i < 4; ++i) {
    *labels[i] = MakeLabel(Syt, QPoint(42, 12 + 30 * i), /*transparent=*/false);
    (*labels[i])->setObjectName(QStringLiteral("s%1").arg(i + 1));
  }
  BEnd = MakeButton(Koniec, "BEnd", QStringLiteral("Koniec gry"), QPoint(464, 16));
  BItem = MakeButton(Przedm, "BItem", QStringLiteral("Dalej"), QPoint(464, 16));
  PC1->setCurrentWidget(TabSheet1);

  PRys = new QFrame(this);
  PRys->setObjectName(QStringLiteral("PRys"));
  PRys->setFrameShape(QFrame::NoFrame);
  PRys->setAutoFillBackground(true);
  PRys->setGeometry(248, 48, 241, 249);
  Rys = new QStackedWidget(PRys);
  Rys->setObjectName(QStringLiteral("Rys"));
  Rys->setFrameShape(QFrame::NoFrame);
  Rys->setFocusPolicy(Qt::NoFocus);
  Rys->setAutoFillBackground(true);
  Rys->setGeometry(PRys->rect());
  Snd = MakePage(Rys, "Snd");
  Anim = MakePage(Rys, "Anim");
  RysT = MakePage(Rys, "RysT");
  Nic = MakePage(Rys, "Nic");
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
  PMove->setObjectName(QStringLiteral("PMove"));
  PMove->setGeometry(24, 16, 361, 25);

  LP = new QListWidget(this);
  LP->setObjectName(QStringLiteral("LP"));
  LP->setViewMode(QListView::IconMode);
  LP->setIconSize(QSize(kItemIconSize, kItemIconSize));
  LP->setMovement(QListView::Static);
  LP->setResizeMode(QListView::Adjust);
  LP->setWrapping(true);
  LP->setWordWrap(true);
  LP->setEditTriggers(QAbstractItemView::NoEditTriggers);
  LP->setFocusPolicy(Qt::NoFocus);
  LP->setGeometry(504, 48, 97, 249);

  BClose = MakeButton(this, "BClose", QStringLiteral("Zamknij"), QPoint(464, 16));
  BMsk = MakeButton(this, "BMsk", QStringLiteral("Minimalizuj"), QPoint(430, 16));
  BMenu = MakeButton(this, "BMenu", QStringLiteral("Menu"), QPoint(396, 16));

  BUwaga = new QLabel(this);
  BUwaga->setObjectName(QStringLiteral("BUwaga"));
  BUwaga->setGeometry(25, 305, kBannerIconSide, kBannerIconSide);
  BUwaga->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  BUwaga->setAttribute(Qt::WA_TranslucentBackground);
  BUwaga->hide();
  LM = MakeLabel(this, QPoint(64, 312), /*transparent=*/true);
  LM->setObjectName(QStringLiteral("LM"));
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
  on(MenuItems.Otwrzplikzgr1, [this] { m_game->BitBtn1Click(); });
  on(MenuItems.Zagrajponownie1, [this] { m_game->Zagrajponownie1Click(); });
  on(MenuItems.Koniecgry1, [this] { m_game->Koniecgry1Click(); });
  on(MenuItems.Autorgry1, [this] { m_game->AutorClick(); });
  on(MenuItems.PlikReadme1, [this] { m_game->ReadmeClick(); });
  on(MenuItems.Oprogramie1, [this] { m_game->Oprogramie1Click(); });
  on(MenuItems.Koniec1, [this] { BCloseClick(); });

  // The shortcuts printed in the menu also work as keys while this window is active.
  const std::pair<const char*, QAction*> keys[] = {{"Ctrl+O", MenuItems.Otwrzplikzgr1},
                                                   {"Ctrl+P", MenuItems.Zagrajponownie1},
                                                   {"Ctrl+S", MenuItems.Koniecgry1},
                                                   {"Ctrl+A", MenuItems.Autorgry1},
                                                   {"Ctrl+R", MenuItems.PlikReadme1}};
  for (const auto& [sequence, action] : keys) {
    auto* shortcut = new QShortcut(QKeySequence(QString::fromLatin1(sequence)), this);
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
  on(BG, [this] { m_game->GClick(); });
  on(BD, [this] { m_game->DClick(); });
  on(BL, [this] { m_game->LClick(); });
  on(BP, [this] { m_game->PClick(); });
  on(b1, [this] { m_game->b1Click(); });
  on(b2, [this] { m_game->b2Click(); });
  on(b3, [this] { m_game->b3Click(); });
  on(b4, [this] { m_game->b4Click(); });
  on(BEnd, [this] { m_game->Button2Click(); });
  on(BItem, [this] { m_game->Button1Click(); });
}

bool TFGra::FormCreate(const std::vector<std::string>& arguments) {
  Rys->setCurrentWidget(Nic);
  m_item_placeholder = ItemPlaceholderBitmap();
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
    m_welcome->OnOpen = [this] { Guarded(this, [this] { m_game->BitBtn1Click(); }); };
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
}

void TFGra::MessTimTimer() {
  LM->hide();
  BUwaga->hide();
  MessTim->stop();
}

void TFGra::BCloseClick() {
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

ImageButton* TFGra::ButtonForKey(int key) const {
  QWidget* page = PC1->currentWidget();
  ImageButton* button = nullptr;
  if (page == Syt) {
    switch (key) {
      case Qt::Key_1:
        button = b1;
        break;
      case Qt::Key_2:
        button = b2;
        break;
      case Qt::Key_3:
        button = b3;
        break;
      case Qt::Key_4:
        button = b4;
        break;
      default:
        break;
    }
  } else if (page == Kierunki) {
    switch (key) {
      case Qt::Key_Up:
        button = BG;
        break;
      case Qt::Key_Down:
        button = BD;
        break;
      case Qt::Key_Left:
        button = BL;
        break;
      case Qt::Key_Right:
        button = BP;
        break;
      default:
        break;
    }
  } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    if (page == Przedm) {
      button = BItem;
    } else if (page == Koniec) {
      button = BEnd;
    }
  }
  if (button == nullptr || button->isHidden() || !button->isEnabled()) {
    return nullptr;
  }
  return button;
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
               formats::Win1250ToUtf8(m_game->CurrentNode()).c_str(), m_game->Score(),
               m_game->Inventory().size());
  std::fflush(stderr);
}

void TFGra::closeEvent(QCloseEvent* event) {
  // FormClose: as the application's main window, closing it ends the program.
  event->accept();
  if (OnQuit) {
    OnQuit();
  }
}

void TFGra::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Skin->setGeometry(rect());
}

// --- The stage.

void TFGra::SetText(const std::vector<std::string>& lines) {
  QStringList text;
  text.reserve(static_cast<qsizetype>(lines.size()));
  for (const std::string& line : lines) {
    text.append(FromWin1250(line));
  }
  Op1->setPlainText(text.join(QLatin1Char('\n')));
}

void TFGra::SelectPicturePage(engine::PicturePage page) {
  switch (page) {
    case engine::PicturePage::Nic:
      Rys->setCurrentWidget(Nic);
      break;
    case engine::PicturePage::RysT:
      Rys->setCurrentWidget(RysT);
      break;
    case engine::PicturePage::Anim:
      Rys->setCurrentWidget(Anim);
      break;
  }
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
  switch (page) {
    case engine::ActionPage::TabSheet1:
      PC1->setCurrentWidget(TabSheet1);
      break;
    case engine::ActionPage::Syt:
      PC1->setCurrentWidget(Syt);
      break;
    case engine::ActionPage::Kierunki:
      PC1->setCurrentWidget(Kierunki);
      break;
    case engine::ActionPage::Przedm:
      PC1->setCurrentWidget(Przedm);
      break;
    case engine::ActionPage::Koniec:
      PC1->setCurrentWidget(Koniec);
      break;
  }
}

void TFGra::SetButtonVisible(engine::ActionButton button, bool visible) {
  ImageButton* target = nullptr;
  switch (button) {
    case engine::ActionButton::b1:
      target = b1;
      break;
    case engine::ActionButton::b2:
      target = b2;
      break;
    case engine::ActionButton::b3:
      target = b3;
      break;
    case engine::ActionButton::b4:
      target = b4;
      break;
    case engine::ActionButton::BG:
      target = BG;
      break;
    case engine::ActionButton::BD:
      target = BD;
      break;
    case engine::ActionButton::BL:
      target = BL;
      break;
    case engine::ActionButton::BP:
      target = BP;
      break;
  }
  target->setVisible(visible);
}

void TFGra::SetChoiceLabel(int index, const std::string& text) {
  QLabel* labels[] = {s1, s2, s3, s4};
  ImageButton* buttons[] = {b1, b2, b3, b4};
  if (index < 1 || index > 4) {
    return;
  }
  QLabel* label = labels[index - 1];
  label->setText(FromWin1250(text));
  label->adjustSize();
  // Screen readers announce the choice by its label.
  buttons[index - 1]->setAccessibleName(
      text.empty() ? QStringLiteral("Wybór %1").arg(index)
                   : QStringLiteral("Wybór %1: %2").arg(index).arg(label->text()));
}

void TFGra::ClearInventory() {
  LP->clear();
  ImList.clear();
}

void TFGra::AddInventoryEntry(const std::string& caption, const std::string& icon_path,
                              const std::string& description) {
  ImList.push_back(LoadItemIcon(icon_path, m_item_placeholder));
  auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(ImList.back())), FromWin1250(caption));
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  item->setData(Qt::UserRole, FromWin1250(description));
  item->setData(Qt::UserRole + 1, static_cast<int>(ImList.size() - 1));
  LP->addItem(item);
}

void TFGra::RemoveInventoryEntry(int index) {
  if (index >= 0 && index < LP->count()) {
    delete LP->takeItem(index);
  }
}

void TFGra::ShowBanner(const std::string& text) {
  ShowBanner(FromWin1250(text));
}

void TFGra::ShowInformation(const std::string& text) {
  ShowInformationBox(this, FromWin1250(text));
}

bool TFGra::AskYesNo(const std::string& text) {
  return AskYesNoBox(this, FromWin1250(text));
}

void TFGra::SetCaption(const std::string& caption) {
  setWindowTitle(FromWin1250(caption));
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

void TFGra::ShowGameInfo(const formats::TMemIniFile& game) {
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

std::string TFGra::ChooseGameFile() {
  return QFile::encodeName(ChooseGameFileDialog(this)).toStdString();
}

}  // namespace tw::app
