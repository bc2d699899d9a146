#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tw::webexport {

// The name of the file that marks a folder as an export of ours: an existing output folder is
// replaced only when it holds this file.
inline constexpr char kExportMarker[] = ".talewright-web-export";

// The output folder of one export. Everything is written into a fresh folder beside it, which
// takes the output folder's name only at Commit: a failed export leaves nothing behind, and an
// earlier export stays whole until the new one is complete. Not copyable.
class ExportFolder {
 public:
  // Refuses (tw::Error naming `path`) an output folder that exists and is no earlier export: a
  // file, a link, or a folder that holds anything but no kExportMarker. Then makes the fresh
  // folder beside it; tw::Error says why when it cannot (its parent folder missing, say).
  explicit ExportFolder(std::string path);
  // Removes the fresh folder unless it was committed.
  ~ExportFolder();
  ExportFolder(const ExportFolder&) = delete;
  ExportFolder& operator=(const ExportFolder&) = delete;

  // Writes `bytes` as the new file `name` inside the folder, making its subfolders. `name` is
  // ours, never a game's: letters, digits, ".", "-", "_" and "/" between parts, none of them
  // empty, "." or ".."; anything else throws tw::Error, as does a file that cannot be written
  // (saying why) and a name written twice.
  void Write(const std::string& name, std::span<const std::uint8_t> bytes);
  void Write(const std::string& name, const std::string& text);

  // Puts the fresh folder in the output folder's place, an earlier export going away. Throws
  // tw::Error saying why when the rename fails; the earlier export is then kept.
  void Commit();

  // The output folder as given.
  const std::string& Path() const { return m_path; }

 private:
  std::string m_path;
  std::string m_fresh;  // the fresh folder, until committed
  bool m_replaces = false;
};

// Whether `name` may be written by ExportFolder::Write.
bool IsExportName(const std::string& name);

}  // namespace tw::webexport
