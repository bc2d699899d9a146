#include "app/core/settings.h"

#include <QFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <span>
#include <utility>

#include "app/core/error_guard.h"
#include "platform/files.h"
#include "platform/user_data.h"
#include "platform/write_error.h"

namespace tw::app {
namespace {

constexpr const char* kFolderName = "talewright";
constexpr const char* kFileName = "settings.conf";
constexpr const char* kFileHeader =
    "# Talewright Reader: the player's settings (key=value). The program rewrites this file.\n";

bool IsKeyCharacter(QChar c) {
  return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
         (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-');
}

bool IsKey(const QString& key) {
  return !key.isEmpty() && std::all_of(key.begin(), key.end(), IsKeyCharacter);
}

}  // namespace

QString Settings::DefaultPath() {
  // GenericConfigLocation is $XDG_CONFIG_HOME, or ~/.config when that is unset or relative.
  const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  return config + QLatin1Char('/') + QLatin1String(kFolderName) + QLatin1Char('/') +
         QLatin1String(kFileName);
}

Settings::Settings(QString path) : m_path(std::move(path)) {}

Settings Settings::LoadUserSettings() {
  Settings settings(DefaultPath());
  const QString notice = settings.Load();
  if (!notice.isEmpty()) {
    std::fprintf(stderr, "talewright: %s\n", notice.toLocal8Bit().constData());
    std::fflush(stderr);
  }
  return settings;
}

Settings::Parsed Settings::Parse(std::string_view bytes) {
  Parsed parsed;
  const auto damaged = [&parsed](QString problem) {
    parsed.values.clear();
    parsed.ok = false;
    parsed.problem = std::move(problem);
    return parsed;
  };
  if (bytes.find('\0') != std::string_view::npos) {
    return damaged(QStringLiteral("it holds a NUL byte"));
  }
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
  if (decoder.hasError()) {
    return damaged(QStringLiteral("it is not UTF-8 text"));
  }
  // CRLF and a lone CR end a line as LF does: a value never holds a line break.
  QString unified = text;
  unified.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
      .replace(QLatin1Char('\r'), QLatin1Char('\n'));
  const QStringList lines = unified.split(QLatin1Char('\n'));
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QString line = lines[i].trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) {
      continue;
    }
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    const QString key = equals < 0 ? QString() : line.left(equals).trimmed();
    if (!IsKey(key)) {
      return damaged(QStringLiteral("line %1 is no key=value").arg(i + 1));
    }
    parsed.values[key] = line.mid(equals + 1).trimmed();
  }
  return parsed;
}

QByteArray Settings::Format(const std::map<QString, QString>& values) {
  QByteArray text(kFileHeader);
  for (const auto& [key, value] : values) {
    // A value is one line: a line break from elsewhere (a voice's name) would split it.
    QString one_line = value;
    one_line.replace(QLatin1Char('\n'), QLatin1Char(' '))
        .replace(QLatin1Char('\r'), QLatin1Char(' '));
    text += key.toUtf8() + '=' + one_line.trimmed().toUtf8() + '\n';
  }
  return text;
}

QString Settings::Load() {
  m_values.clear();
  const std::string path = QFile::encodeName(m_path).toStdString();
  // A file that the program would not write there (through a link, in a folder that others
  // may change) is not read either: its settings could be anyone's.
  if (const std::string unsafe = platform::PrivateFileProblem(path); !unsafe.empty()) {
    return QStringLiteral("the settings file %1 is not read (%2): the defaults are used")
        .arg(m_path, QString::fromLocal8Bit(unsafe));
  }
  const platform::RegularFileRead read =
      platform::TryReadRegularFile(path, kMaxFileBytes, platform::Oversize::Refuse);
  QString problem;
  switch (read.problem) {
    case platform::ReadProblem::None: {
      const std::string_view bytes(reinterpret_cast<const char*>(read.bytes.data()),
                                   read.bytes.size());
      Parsed parsed = Parse(bytes);
      if (parsed.ok) {
        m_values = std::move(parsed.values);
        return QString();
      }
      problem = parsed.problem;
      break;
    }
    case platform::ReadProblem::CannotOpen:
      // No file yet (or none the user lets us read): every setting has its default.
      return QString();
    case platform::ReadProblem::NotRegularFile:
      problem = QStringLiteral("it is not a regular file");
      break;
    case platform::ReadProblem::TooLarge:
      problem = QStringLiteral("it is larger than %1 bytes").arg(kMaxFileBytes);
      break;
  }
  return QStringLiteral(
             "the settings file %1 is damaged (%2): the defaults are used, and the file is "
             "written anew when a setting changes")
      .arg(m_path, problem);
}

int Settings::Number(const NumberSetting& setting) const {
  const auto found = m_values.find(QLatin1String(setting.key));
  if (found == m_values.end()) {
    return setting.fallback;
  }
  bool ok = false;
  const long long value = found->second.toLongLong(&ok);
  if (!ok) {
    return setting.fallback;
  }
  return static_cast<int>(std::clamp<long long>(value, setting.minimum, setting.maximum));
}

QString Settings::Text(const TextSetting& setting) const {
  const auto found = m_values.find(QLatin1String(setting.key));
  return found == m_values.end() ? QString() : found->second.left(kMaxTextLength);
}

bool Settings::Set(const NumberSetting& setting, int value) {
  return Store(setting.key, QString::number(std::clamp(value, setting.minimum, setting.maximum)));
}

bool Settings::Set(const TextSetting& setting, const QString& value) {
  return Store(setting.key, value.left(kMaxTextLength));
}

bool Settings::Store(const char* key, const QString& value) {
  m_values[QLatin1String(key)] = value;
  const QByteArray text = Format(m_values);
  // Settings are made again at the next change: unlike a save, the file need not be synced.
  try {
    platform::WritePrivateFile(QFile::encodeName(m_path).toStdString(),
                               {reinterpret_cast<const std::uint8_t*>(text.constData()),
                                static_cast<std::size_t>(text.size())},
                               platform::Durability::Buffered);
  } catch (const platform::WriteError& failure) {
    const QString problem = WriteFailureText(failure);
    // Told once: every further change on a full or read-only disk fails the same way.
    if (problem != m_told_problem && OnWriteFailed) {
      OnWriteFailed(problem);
    }
    m_told_problem = problem;
    return false;
  }
  m_told_problem.clear();
  return true;
}

}  // namespace tw::app
