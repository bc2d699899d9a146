#include "media/media_player.h"

#include "formats/error.h"

namespace tw::media {

struct MediaPlayer::Impl {};

bool AudioAvailable() {
  return false;
}
std::string AudioUnavailableReason() {
  return "Sound is not built yet";
}

MediaPlayer::MediaPlayer(QObject* parent) : QObject(parent), m_impl(std::make_unique<Impl>()) {}
MediaPlayer::~MediaPlayer() = default;

void MediaPlayer::SetNotify(bool notify) {
  m_notify = notify;
  m_notify_once = true;
}

void MediaPlayer::Open() {
  Close();
  m_open = true;
}

void MediaPlayer::Play() {
  if (!m_open)
    throw Error("No MCI device open");
}

void MediaPlayer::Stop() {
  if (!m_open)
    throw Error("No MCI device open");
}

void MediaPlayer::Close() {
  m_open = false;
}

}  // namespace tw::media
