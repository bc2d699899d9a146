// The main window's pictures, animations and sounds, and the reading ahead of the next nodes'
// ones: a move to a node whose media are ready shows them without decoding anything here.
#include <QTimer>

#include "app/core/error_guard.h"
#include "app/main_window/main_window.h"
#include "app/widgets/animated_image.h"
#include "app/widgets/still_image.h"
#include "engine/game.h"
#include "engine/media_step.h"
#include "engine/next_media.h"
#include "media/media_cache.h"
#include "media/media_player.h"

namespace tw::app {
namespace {

media::MediaKind KindOf(engine::NodeMediaFile::Kind kind) {
  switch (kind) {
    case engine::NodeMediaFile::Kind::StillPicture:
      return media::MediaKind::StillPicture;
    case engine::NodeMediaFile::Kind::Animation:
      return media::MediaKind::Animation;
    case engine::NodeMediaFile::Kind::Sound:
      break;
  }
  return media::MediaKind::Sound;
}

}  // namespace

std::shared_ptr<const media::DecodedMedia> MainWindow::DecodedAtOnce(
    const media::MediaRequest& request) {
  if (std::shared_ptr<const media::DecodedMedia> ready = m_media->Ready(request)) {
    return ready;
  }
  if (media::FailsWithoutDecoding(request)) {
    return media::DecodeMedia(request);
  }
  return nullptr;
}

void MainWindow::LoadStillPicture(const std::string& path) {
  const media::MediaRequest request{media::MediaKind::StillPicture, path,
                                    m_still_picture->ShownArea()};
  const std::uint64_t ticket = ++m_still_ticket;
  if (const auto decoded = DecodedAtOnce(request)) {
    // A failure leaves the picture shown (or awaited) as it is.
    decoded->ThrowFailure();
    m_still_shown = ticket;
    m_still_awaited.clear();
    m_still_picture->ShowPicture(decoded->still, path);
    return;
  }
  m_still_awaited.emplace(ticket, path);
  ShowStillAwaiting();
  m_media->Decode(request, [this, ticket, path](const auto& decoded) {
    StillPictureDecoded(ticket, path, *decoded);
  });
}

void MainWindow::StillPictureDecoded(std::uint64_t ticket, const std::string& path,
                                     const media::DecodedMedia& decoded) {
  m_still_awaited.erase(ticket);
  // A later picture shown already stays; else this one shows, as if it had been decoded when
  // its node was shown. A failure keeps what was there, and is reported all the same.
  if (!decoded.failure && ticket > m_still_shown) {
    m_still_shown = ticket;
    std::erase_if(m_still_awaited,
                  [ticket](const auto& awaited) { return awaited.first < ticket; });
    m_still_picture->ShowPicture(decoded.still, path);
  }
  ShowStillAwaiting();
  if (decoded.failure) {
    ReportLateFailure(decoded.failure, path);
  }
}

void MainWindow::ShowStillAwaiting() {
  if (!m_still_awaited.empty() && m_still_awaited.rbegin()->first > m_still_shown) {
    m_still_picture->AwaitPicture(m_still_awaited.rbegin()->second);
  } else if (m_still_picture->Awaiting()) {
    m_still_picture->KeepPicture();
  }
}

void MainWindow::ClearAnimation() {
  ++m_animation_ticket;
  m_animation_awaited = false;
  m_animation->Clear();
}

void MainWindow::LoadAnimation(const std::string& path) {
  const media::MediaRequest request{media::MediaKind::Animation, path, {}};
  const std::uint64_t ticket = ++m_animation_ticket;
  m_animation->Clear();
  m_animation_awaited = false;
  if (const auto decoded = DecodedAtOnce(request)) {
    decoded->ThrowFailure();
    m_animation->ShowAnimation(*decoded->animation, path);
    return;
  }
  m_animation_awaited = true;
  m_media->Decode(request, [this, ticket, path](const auto& decoded) {
    // Only the latest load shows; a clear or another load since leaves the animation as it is.
    const bool latest = ticket == m_animation_ticket;
    if (latest) {
      m_animation_awaited = false;
    }
    if (decoded->failure) {
      ReportLateFailure(decoded->failure, path);
    } else if (latest) {
      m_animation->ShowAnimation(*decoded->animation, path);
    }
  });
}

void MainWindow::PlaySound(const std::string& path) {
  m_sound_player->SetFileName(path);
  const auto ready = m_media->Ready({media::MediaKind::Sound, path, {}});
  if (ready != nullptr && ready->sound != nullptr) {
    m_sound_player->OpenPrepared(ready->sound);
  } else {
    m_sound_player->Open();
  }
  TellOnceWhenSoundIsOff(false);
  m_sound_player->Play();
}

void MainWindow::ReportLateFailure(const std::exception_ptr& failure, const std::string& path) {
  Guarded(this, [&] {
    try {
      std::rethrow_exception(failure);
    } catch (const std::exception& thrown) {
      ReportMediaFailure(engine::NamingFileInFolder(thrown.what(), path, m_game->GameFolder()));
    }
  });
}

bool MainWindow::NextNodesReady() const {
  return !m_prefetch_held && !m_prefetch_timer->isActive() && m_media->Idle();
}

bool MainWindow::PicturePending() const {
  return m_still_picture->Awaiting() || m_animation_awaited;
}

void MainWindow::FinishPictures() {
  m_media->FinishDecodes();
}

void MainWindow::HoldPrefetch(bool held) {
  m_prefetch_held = held;
  if (!held) {
    SchedulePrefetch();
  }
}

void MainWindow::SchedulePrefetch() {
  // Once the command's work is done: the next nodes are known only when it has shown its node,
  // and the frame that shows it comes first.
  if (!m_prefetch_held && !m_prefetch_timer->isActive()) {
    m_prefetch_timer->start();
  }
}

void MainWindow::PrefetchNextNodes() {
  if (m_prefetch_held) {
    return;
  }
  const QSize view = m_still_picture->ShownArea();
  std::vector<media::MediaRequest> wanted;
  for (const engine::NodeMediaFile& file : engine::NextNodesMedia(*m_game)) {
    wanted.push_back({KindOf(file.kind), file.path, view});
  }
  m_media->Prefetch(wanted);
}

}  // namespace tw::app
