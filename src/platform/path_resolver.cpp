#include "platform/path_resolver.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "formats/win1250.h"

namespace tw::platform {
namespace {

bool Exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::vector<std::string> Split(const std::string& path) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : path) {
    if (c == '/') {
      parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  parts.push_back(part);
  return parts;
}

// The case-folded forms under which a directory entry may match a written component: its
// bytes as Windows-1250, and, when it is UTF-8 that converts without loss, that conversion.
std::vector<std::string> EntryKeys(const std::string& entry) {
  std::vector<std::string> keys{formats::Win1250UpperCase(entry)};
  std::string converted = formats::Utf8ToWin1250(entry);
  if (converted != entry && formats::Win1250ToUtf8(converted) == entry) {
    keys.push_back(formats::Win1250UpperCase(converted));
  }
  return keys;
}

// The entry of `directory` that matches `component` without regard to case, or empty.
// Several matches: the first in byte order, so the choice is stable.
std::string FindEntry(const std::string& directory, const std::string& component) {
  DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr)
    return "";
  std::string wanted = formats::Win1250UpperCase(component);
  std::vector<std::string> matches;
  while (const dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..")
      continue;
    for (const std::string& key : EntryKeys(name)) {
      if (key == wanted) {
        matches.push_back(name);
        break;
      }
    }
  }
  ::closedir(dir);
  if (matches.empty())
    return "";
  return *std::min_element(matches.begin(), matches.end());
}

}  // namespace

std::string ResolvePath(const std::string& name, const std::string& folder) {
  std::string written = name;
  std::replace(written.begin(), written.end(), '\\', '/');
  if (written.empty())
    return written;
  // Every path below is looked at behind `base`; a relative name is returned behind it too.
  const std::string base = written.front() == '/' ? "" : folder;
  if (Exists(base + written))
    return base + written;
  std::string as_utf8 = formats::Win1250ToUtf8(written);
  if (as_utf8 != written && Exists(base + as_utf8))
    return base + as_utf8;

  std::vector<std::string> parts = Split(written);
  std::string resolved = base;  // the directory so far: `base` or ending in "/"
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    bool last = i + 1 == parts.size();
    if (part.empty() || part == "." || part == "..") {
      if (last)
        return base + written;  // a name that ends in a separator names no file
      resolved += part + "/";
      continue;
    }
    std::string found;
    for (const std::string& candidate : {part, formats::Win1250ToUtf8(part)}) {
      if (Exists(resolved + candidate)) {
        found = candidate;
        break;
      }
    }
    if (found.empty())
      found = FindEntry(resolved, part);
    if (found.empty())
      return base + written;
    if (!last && !IsDirectory(resolved + found))
      return base + written;
    resolved += found;
    if (!last)
      resolved += "/";
  }
  return resolved;
}

std::string NameInFolder(const std::string& path, const std::string& folder) {
  if (folder.empty() || !path.starts_with(folder) || path.size() == folder.size())
    return path;
  return path.substr(folder.size());
}

}  // namespace tw::platform
