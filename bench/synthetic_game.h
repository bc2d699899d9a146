#pragma once

// A deterministic synthetic game script for the load benchmarks: node sections with types,
// text lines in Windows-1250, pictures, sounds, moves and items, as authored games have them.

#include <cstdint>
#include <iterator>
#include <string>

namespace tw::bench {

// Deterministic pseudo-random numbers, so every run measures the same game.
class Lcg {
 public:
  std::uint32_t Next() {
    m_state = m_state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<std::uint32_t>(m_state >> 33);
  }
  std::uint32_t Below(std::uint32_t n) { return Next() % n; }

 private:
  std::uint64_t m_state = 0x5EED;
};

// Words with Windows-1250 letters, as game texts have them.
inline const char* const kWords[] = {"las",
                                     "g\xF3ra",
                                     "rzeka",
                                     "zamek",
                                     "drzwi",
                                     "\xBF\xF3\xB3ty",
                                     "klucz",
                                     "\x9Cwieca",
                                     "ciemno",
                                     "korytarz",
                                     "stary",
                                     "m\xB9\xBF"
                                     "czyzna",
                                     "idziesz",
                                     "widzisz",
                                     "nagle",
                                     "s\xB3ychac",
                                     "kamie\xF1",
                                     "wie\xBF\x61",
                                     "most",
                                     "\xA3\xF3\x64\xBC",
                                     "skrzynia",
                                     "ksi\xEA\x67\x61",
                                     "ogie\xF1",
                                     "cisza"};

inline std::string Sentence(Lcg& rng, std::uint32_t words) {
  std::string s;
  for (std::uint32_t i = 0; i < words; ++i) {
    if (i > 0) {
      s += ' ';
    }
    s += kWords[rng.Below(static_cast<std::uint32_t>(std::size(kWords)))];
  }
  s += '.';
  return s;
}

// A game script of at least `target_size` bytes (CR LF lines): a header, then node sections
// "Start", "W1", "W2", ... each with type, text lines, a picture, sometimes a sound, four
// moves forward and sometimes an item.
inline std::string MakeGameScript(std::size_t target_size) {
  Lcg rng;
  std::string text = "[Projekt]\r\nNazwa=Syntetyczna przygoda\r\nXywa=Benchmark\r\n\r\n";
  std::uint32_t node = 0;
  while (text.size() < target_size) {
    const std::string name = node == 0 ? "Start" : "W" + std::to_string(node);
    const std::uint32_t next = node + 1;
    text += "[" + name + "]\r\n";
    const bool directions = rng.Below(3) == 0;
    text += directions ? "Typ=K\r\n" : "Typ=S\r\n";
    const std::uint32_t lines = 3 + rng.Below(6);
    text += "OC=" + std::to_string(lines) + "\r\n";
    for (std::uint32_t i = 0; i < lines; ++i) {
      text += "O_" + std::to_string(i) + "=" + Sentence(rng, 6 + rng.Below(8)) + "\r\n";
    }
    text += "Rys=obrazy\\w" + std::to_string(node % 300) + ".jpg\r\n";
    if (rng.Below(4) == 0) {
      text += "Snd=dzwieki\\s" + std::to_string(node % 40) + ".wav\r\n";
    }
    if (directions) {
      const char* const dirs[] = {"g", "d", "l", "r"};
      for (const char* dir : dirs) {
        text += std::string(dir) + "e=1\r\n";
        text += std::string(dir) + "jmp=W" + std::to_string(next + rng.Below(50)) + "\r\n";
      }
    } else {
      for (int m = 1; m <= 4; ++m) {
        const std::string k = std::to_string(m);
        text += "s" + k + "e=" + (m <= 3 ? "1" : "0") + "\r\n";
        text += "s" + k + "=" + Sentence(rng, 3) + "\r\n";
        text += "s" + k + "a=W" + std::to_string(next + rng.Below(50)) + "\r\n";
      }
    }
    if (rng.Below(5) == 0) {
      text += "W1P=Klucz\r\nUT1=1\r\np1=5\r\nW1U=" + Sentence(rng, 4) + "\r\n";
    }
    text += "\r\n";
    ++node;
  }
  return text;
}

}  // namespace tw::bench
