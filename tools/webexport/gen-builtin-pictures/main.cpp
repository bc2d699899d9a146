// gen-builtin-pictures OUTPUT.cpp: writes the source of webexport::BuiltinPicturePng, the
// program's built-in pictures as PNG files drawn by the desktop's own code (src/skin), so that
// the web page shows what the desktop shows and the export itself needs no Qt.
#include <QBuffer>
#include <QImage>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "skin/builtin_picture_names.h"
#include "skin/builtin_pictures.h"

namespace {

// The picture `name` as the desktop shows it: the item placeholder as the inventory's icon,
// the warning icon without its background, the button faces as they are.
QImage Shown(std::string_view name) {
  if (name == "ITEM") {
    return tw::skin::ItemPlaceholderIcon();
  }
  const QImage picture = tw::skin::BuiltinPicture(name);
  const auto info = tw::skin::FindBuiltinPicture(name);
  return info && info->bottom_left_colour_transparent ? tw::skin::TransparentWarning(picture)
                                                      : picture;
}

QByteArray Png(const QImage& picture) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!picture.save(&buffer, "PNG")) {
    bytes.clear();
  }
  return bytes;
}

std::string ByteList(const QByteArray& bytes) {
  std::string text;
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    text +=
        (i % 16 == 0 ? "\n    " : " ") + std::to_string(static_cast<unsigned char>(bytes[i])) + ",";
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gen-builtin-pictures OUTPUT.cpp\n");
    return 2;
  }
  // Pictures drawn alike (the 26 button faces) are kept once.
  std::map<QByteArray, int> arrays;
  std::string text =
      "// Written by gen-builtin-pictures from the desktop's built-in pictures; do not edit.\n"
      "#include \"webexport/builtin_picture_files.h\"\n\n"
      "#include <cctype>\n#include <cstddef>\n\n"
      "namespace tw::webexport {\nnamespace {\n\n";
  std::vector<std::pair<std::string_view, int>> entries;
  for (std::string_view name : tw::skin::BuiltinPictureNames()) {
    const QByteArray png = Png(Shown(name));
    if (png.isEmpty()) {
      std::fprintf(stderr, "gen-builtin-pictures: cannot draw %.*s\n",
                   static_cast<int>(name.size()), name.data());
      return 1;
    }
    auto [at, added] = arrays.emplace(png, static_cast<int>(arrays.size()));
    if (added) {
      text += "const std::uint8_t kPicture" + std::to_string(at->second) + "[] = {" +
              ByteList(png) + "\n};\n";
    }
    entries.emplace_back(name, at->second);
  }
  text +=
      "\nstruct Entry {\n  std::string_view name;\n  std::span<const std::uint8_t> png;\n};\n\n"
      "const Entry kEntries[] = {\n";
  for (const auto& [name, index] : entries) {
    text += "    {\"" + std::string(name) + "\", kPicture" + std::to_string(index) + "},\n";
  }
  text +=
      "};\n\n"
      "bool SameName(std::string_view a, std::string_view b) {\n"
      "  if (a.size() != b.size())\n    return false;\n"
      "  for (std::size_t i = 0; i < a.size(); ++i) {\n"
      "    if (std::toupper(static_cast<unsigned char>(a[i])) != b[i])\n      return false;\n"
      "  }\n  return true;\n}\n\n"
      "}  // namespace\n\n"
      "std::span<const std::uint8_t> BuiltinPicturePng(std::string_view name) {\n"
      "  for (const Entry& entry : kEntries) {\n"
      "    if (SameName(name, entry.name))\n      return entry.png;\n  }\n  return {};\n}\n\n"
      "}  // namespace tw::webexport\n";
  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr || std::fwrite(text.data(), 1, text.size(), out) != text.size() ||
      std::fclose(out) != 0) {
    std::fprintf(stderr, "gen-builtin-pictures: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
