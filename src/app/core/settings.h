#pragma once

#include <QString>
#include <functional>
#include <map>
#include <string_view>

namespace tw::app {

// A setting kept as a whole number: its key in the file, the range a value read back is
// clamped to, and the value used when the file has none. A switch is a number from 0 to 1.
struct NumberSetting {
  const char* key;
  int minimum;
  int maximum;
  int fallback;
};

// A setting kept as a short text (a voice's name); empty when the file has none.
struct TextSetting {
  const char* key;
};

// Every setting of the program, one line each: adding a setting is adding its line here.
// Games and skins never keep anything here; the program's look at 100 % is not a setting.
inline constexpr NumberSetting kSpeechOn{"speech", 0, 1, 0};
inline constexpr NumberSetting kSpeechRate{"speech-rate", -10, 10, 0};
inline constexpr TextSetting kSpeechVoice{"speech-voice"};
// The main window's zoom in percent (a step of app/zoom_steps.h) and the loudness in percent.
inline constexpr NumberSetting kZoom{"zoom", 100, 300, 100};
inline constexpr NumberSetting kMusicVolume{"music-volume", 0, 100, 100};
inline constexpr NumberSetting kSoundVolume{"sound-volume", 0, 100, 100};
inline constexpr NumberSetting kMuted{"muted", 0, 1, 0};

// The player's own settings, kept between runs in a small UTF-8 text file of `key=value`
// lines ("#" starts a comment). Values are read as stored and checked when asked for, so a
// file written by a newer program keeps the settings this one does not know.
class Settings {
 public:
  // The file's size limit; a bigger file is taken as damaged.
  static constexpr std::size_t kMaxFileBytes = 64 * 1024;
  // The longest text value kept.
  static constexpr int kMaxTextLength = 200;

  // $XDG_CONFIG_HOME/talewright/settings.conf, with ~/.config for an unset XDG_CONFIG_HOME.
  static QString DefaultPath();

  // The user's settings from DefaultPath(), loaded; a damaged file is reported once on
  // standard error.
  static Settings LoadUserSettings();

  // Settings of the file at `path`, all at their defaults until Load.
  explicit Settings(QString path);

  // Reads the file. A missing file gives the defaults and an empty result; a damaged one (not
  // a regular file, too big, not UTF-8, a line that is no `key=value`), a link, or one in a
  // folder that is a link, another user's or open to others' writing is ignored whole, the
  // defaults are used, and the one-line notice to show is returned. Never blocks or throws.
  QString Load();

  // The value of `setting`, clamped to its range; its fallback when the file has no number.
  int Number(const NumberSetting& setting) const;
  // The text of `setting`, empty when the file has none.
  QString Text(const TextSetting& setting) const;

  // Changes one value and writes the whole file anew as platform::WritePrivateFile does (a
  // new file renamed into place, replacing a link at the name; the folder made, private to the
  // user, when missing, and never written into when it is a link, another user's or open to
  // others' writing). Returns false when the file cannot be written; the value then holds for
  // this run only, and OnWriteFailed hears why.
  bool Set(const NumberSetting& setting, int value);
  bool Set(const TextSetting& setting, const QString& value);

  // Called with the message saying why the file could not be written (Polish, with the
  // path), once for a run of failures with the same message.
  std::function<void(const QString& message)> OnWriteFailed;

  const QString& Path() const { return m_path; }

  // The values of a file's text; for a damaged text none, `ok` false and `problem` saying
  // what is wrong.
  struct Parsed {
    std::map<QString, QString> values;
    bool ok = true;
    QString problem;
  };
  static Parsed Parse(std::string_view bytes);
  // The file's text for `values`, which Parse reads back to the same values.
  static QByteArray Format(const std::map<QString, QString>& values);

 private:
  bool Store(const char* key, const QString& value);

  QString m_path;
  std::map<QString, QString> m_values;
  // The failure last told to OnWriteFailed; empty after a write that succeeded.
  QString m_told_problem;
};

}  // namespace tw::app
