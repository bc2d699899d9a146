#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/game.h"
#include "engine/recording_stage.h"
#include "formats/cipher.h"
#include "platform/files.h"

namespace tw::engine::testing {

// A private folder for the game files, whose media the stage records by their names inside
// it, and a private temporary directory for the default skin.
class GameFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tw-engine-XXXXXX";
    m_dir = ::mkdtemp(pattern);
    stage.folder = m_dir + "/";
    std::filesystem::create_directory(m_dir + "/run");
    std::filesystem::permissions(m_dir + "/run", std::filesystem::perms::owner_all);
    ::setenv("XDG_RUNTIME_DIR", (m_dir + "/run").c_str(), 1);
  }
  void TearDown() override { std::filesystem::remove_all(m_dir); }

  std::string Path(const std::string& name) const { return m_dir + "/" + name; }

  // Enciphers `script` (lines joined with CR LF) into the game file `name`; returns its path.
  std::string WriteGame(const std::string& name, const std::vector<std::string>& script) const {
    std::string text;
    for (const std::string& line : script)
      text += line + "\r\n";
    formats::GameCipher des;
    des.DeriveKey(formats::kGamePassphrase);
    std::vector<std::uint8_t> out;
    des.EncipherStream(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                       out);
    std::ofstream(Path(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return Path(name);
  }
  void WriteFile(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  void CopyData(const std::string& data_name, const std::string& name) const {
    std::filesystem::copy_file(std::string(TW_TEST_DATA_DIR) + "/engine/" + data_name, Path(name));
  }

  // The calls recorded since `marker` (exclusive), or all of them.
  std::vector<std::string> CallsAfter(const std::string& marker) const {
    auto it = std::find(stage.calls.begin(), stage.calls.end(), marker);
    if (it == stage.calls.end())
      return stage.calls;
    return std::vector<std::string>(it + 1, stage.calls.end());
  }

  RecordingStage stage;
  // An empty default skin archive: an empty directory, so the skin model stays empty.
  Game game{stage, {}};
  std::string m_dir;
};

}  // namespace tw::engine::testing
