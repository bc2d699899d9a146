// MainWindow's view of the game: the zoom, the full-screen view and the loudness, with their keys.
// None of them changes what a game or a skin shows at 100 %; the window is only drawn larger.

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QWindow>
#include <algorithm>

#include "app/core/settings.h"
#include "app/main_window/main_window.h"
#include "app/main_window/window_mask.h"
#include "app/main_window/window_zoom.h"
#include "app/widgets/zoom_steps.h"
#include "media/mixer_volume.h"

namespace tw::app {
namespace {

// A window frame larger than that of the usual window managers, for a window not yet shown.
const QMargins kGuessedFrame(8, 32, 8, 8);

}  // namespace

void MainWindow::ApplySkin(const formats::IniFile& skin) {
  // The skin speaks of its own size: it is applied to the window as it is at 100 %, and the
  // view is put back afterwards, also when the skin fails partway.
  if (m_zoom->Applied()) {
    if (m_full_screen) {
      // Outside the full-screen layout, but the window keeps the screen's size.
      const QRect origin(QPoint(0, 0), m_zoom->DesignSize());
      m_zoom->Apply(kNoZoom, &origin);
    } else {
      m_zoom->Restore();
    }
  }
  struct Reapply {
    MainWindow& window;
    ~Reapply() {
      window.m_zoom->Capture();
      if (window.m_full_screen) {
        // A skin that switches the title bar makes a new native window, shown normally.
        if (!window.isFullScreen()) {
          window.showFullScreen();
        }
        window.LayOutFullScreen();
      } else {
        window.SetZoom(window.m_zoom_percent);
      }
    }
  } reapply{*this};
  ApplySkinAtDesignSize(skin);
}

int MainWindow::FittingZoom(int percent) const {
  const QScreen* screen = QGuiApplication::screenAt(geometry().center());
  if (screen == nullptr) {
    screen = this->screen();
  }
  if (screen == nullptr) {
    return percent;
  }
  QMargins frame;
  if (!windowFlags().testFlag(Qt::FramelessWindowHint)) {
    const QWindow* handle = windowHandle();
    frame = handle != nullptr && handle->isVisible() ? handle->frameMargins() : kGuessedFrame;
  }
  const QSize area = screen->availableGeometry().size().shrunkBy(frame);
  return std::min(percent, LargestZoomStepThatFits(m_zoom->DesignSize(), area));
}

void MainWindow::LoadViewSettings() {
  // Shown from the first skin on; the loudness holds for the first sound already.
  m_zoom_percent = NearestZoomStep(m_settings->Number(kZoom));
  media::SetLoudness({m_settings->Number(kMusicVolume), m_settings->Number(kSoundVolume),
                      m_settings->Number(kMuted) != 0});
}

void MainWindow::SetZoom(int percent) {
  m_zoom_percent = NearestZoomStep(percent);
  if (m_full_screen) {
    return;
  }
  const int shown = FittingZoom(m_zoom_percent);
  if (shown != kNoZoom || m_zoom->Applied()) {
    m_zoom->Apply(shown);
  }
}

void MainWindow::StepZoom(int direction) {
  if (m_full_screen) {
    return;
  }
  const int shown = m_zoom->Applied() ? m_zoom->Percent() : kNoZoom;
  int wanted = kNoZoom;
  if (direction > 0) {
    wanted = NextZoomStep(shown);
    if (FittingZoom(wanted) < wanted) {
      ShowBanner(QStringLiteral("Większe powiększenie nie zmieści się na ekranie"));
      return;
    }
  } else if (direction < 0) {
    wanted = PreviousZoomStep(shown);
  }
  SetZoom(wanted);
  m_settings->Set(kZoom, m_zoom_percent);
  ShowBanner(QStringLiteral("Powiększenie: %1 %").arg(m_zoom_percent));
}

void MainWindow::SetFullScreen(bool full_screen) {
  if (full_screen == m_full_screen) {
    return;
  }
  m_full_screen = full_screen;
  if (full_screen) {
    m_normal_position = pos();
    m_outline->SetSuspended(true);
    if (m_backdrop == nullptr) {
      m_backdrop = new QWidget(this);
      m_backdrop->setObjectName(QStringLiteral("FullScreenBackdrop"));
      QPalette black = m_backdrop->palette();
      black.setColor(QPalette::Window, Qt::black);
      m_backdrop->setPalette(black);
      m_backdrop->setAutoFillBackground(true);
    }
    m_backdrop->show();
    showFullScreen();
    LayOutFullScreen();
    return;
  }
  m_backdrop->hide();
  m_background->clearMask();
  showNormal();
  m_outline->SetSuspended(false);
  m_zoom->Apply(FittingZoom(m_zoom_percent));
  move(m_normal_position);
}

void MainWindow::LayOutFullScreen() {
  if (const QScreen* screen = this->screen();
      screen != nullptr && isFullScreen() && geometry() != screen->geometry()) {
    // A skin asks for its own size; the full-screen window keeps the screen's.
    setGeometry(screen->geometry());
  }
  const QRect area = rect();
  m_zoom->Apply(LargestZoomStepThatFits(m_zoom->DesignSize(), area.size()), &area);
  m_backdrop->setGeometry(area);
  m_backdrop->lower();
  // Outside the skin's outline the screen stays black.
  if (m_outline->Active() && !m_outline->Region().isEmpty()) {
    m_background->setMask(m_outline->Region());
  } else {
    m_background->clearMask();
  }
}

void MainWindow::StepLoudness(bool music, int direction) {
  media::Loudness loudness = media::CurrentLoudness();
  int& level = music ? loudness.music : loudness.sounds;
  level = std::clamp(level + direction * media::kLoudnessStep, 0, 100);
  // Turning a level up or down means wanting to hear it.
  loudness.muted = false;
  media::SetLoudness(loudness);
  m_settings->Set(music ? kMusicVolume : kSoundVolume, level);
  m_settings->Set(kMuted, 0);
  ShowBanner(music ? QStringLiteral("Muzyka: %1 %").arg(level)
                   : QStringLiteral("Dźwięki: %1 %").arg(level));
}

void MainWindow::ToggleMute() {
  media::Loudness loudness = media::CurrentLoudness();
  loudness.muted = !loudness.muted;
  media::SetLoudness(loudness);
  m_settings->Set(kMuted, loudness.muted ? 1 : 0);
  ShowBanner(loudness.muted ? QStringLiteral("Wyciszone: muzyka i dźwięki")
                            : QStringLiteral("Dźwięk włączony: muzyka %1 %, dźwięki %2 %")
                                  .arg(loudness.music)
                                  .arg(loudness.sounds));
}

bool MainWindow::ViewKey(const QKeyEvent& event) {
  const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
  const int key = event.key();
  const bool control = modifiers == Qt::ControlModifier;
  // "+" needs Shift on many keyboards.
  if ((control || modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) &&
      (key == Qt::Key_Plus || key == Qt::Key_Equal)) {
    StepZoom(+1);
  } else if (control && key == Qt::Key_Minus) {
    StepZoom(-1);
  } else if (control && key == Qt::Key_0) {
    StepZoom(0);
  } else if (modifiers == Qt::NoModifier && key == Qt::Key_F11) {
    SetFullScreen(!m_full_screen);
  } else if (modifiers == Qt::NoModifier && key == Qt::Key_Escape && m_full_screen) {
    SetFullScreen(false);
  } else if ((modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier) &&
             (key == Qt::Key_F7 || key == Qt::Key_F8)) {
    StepLoudness(modifiers == Qt::NoModifier, key == Qt::Key_F8 ? +1 : -1);
  } else if (control && key == Qt::Key_M) {
    ToggleMute();
  } else {
    return false;
  }
  return true;
}

}  // namespace tw::app
