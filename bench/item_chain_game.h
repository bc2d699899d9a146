#pragma once

// The game the item benchmarks load: Start is the first of a chain of fast item nodes, each
// handing out one new item defined in @Items, and the chain ends on an end node.

#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "formats/cipher.h"

namespace bench {

// Writes the enciphered game of `items` chained fast item nodes into `folder`.
inline std::string WriteItemChainGame(const std::string& folder, int items) {
  std::string text = "[Projekt]\r\nNazwa=Items\r\n";
  for (int i = 0; i < items; ++i) {
    const std::string name = i == 0 ? "Start" : "N" + std::to_string(i);
    text += "[" + name + "]\r\nTyp=I\r\nFast=1\r\nNP=Item" + std::to_string(i) +
            "\r\nJump=" + (i + 1 < items ? "N" + std::to_string(i + 1) : std::string("End")) +
            "\r\n";
  }
  text += "[End]\r\nTyp=E\r\n[@Items]\r\n";
  for (int i = 0; i < items; ++i)
    text += "Item" + std::to_string(i) + "=%\"Item number " + std::to_string(i) + "\"\r\n";
  tw::formats::GameCipher cipher;
  cipher.DeriveKey(tw::formats::kGamePassphrase);
  std::vector<std::uint8_t> enciphered;
  cipher.EncipherStream(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                        enciphered);
  const std::string path = folder + "/items.mud";
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(enciphered.data()),
             static_cast<std::streamsize>(enciphered.size()));
  return path;
}

}  // namespace bench
