// Loading a game is decipher + line split + INI parse. This measures that on a synthetic game
// of about 5 MB and sets it beside the bare Triple-DES decipher of the same bytes by the
// openssl command line, which is the floor any loader built on OpenSSL can reach.
//
//   decode_parse_bench [benchmark flags]     runs the benchmarks, then prints the ratio
//   decode_parse_bench --write-sample FILE   writes the enciphered sample and prints its key
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "formats/cipher.h"
#include "formats/mem_ini_file.h"
#include "formats/string_list.h"

namespace {

using tw::formats::TLb3DES;
using tw::formats::TMemIniFile;
using tw::formats::TStringList;

constexpr std::size_t kTargetSize = 5 * 1024 * 1024;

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
const char* const kWords[] = {"las",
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

std::string Sentence(Lcg& rng, int words) {
  std::string s;
  for (int i = 0; i < words; ++i) {
    if (i > 0)
      s += ' ';
    s += kWords[rng.Below(std::size(kWords))];
  }
  s += '.';
  return s;
}

// A game script: thousands of node sections with type, text lines, media and moves.
std::string MakeGameScript() {
  Lcg rng;
  std::string text = "[Gra]\r\nNazwa=Syntetyczna przygoda\r\nAutor=Benchmark\r\n\r\n";
  int node = 0;
  while (text.size() < kTargetSize) {
    const std::string name = node == 0 ? "Start" : "W" + std::to_string(node);
    const int next = node + 1;
    text += "[" + name + "]\r\n";
    const bool directions = rng.Below(3) == 0;
    text += directions ? "Typ=K\r\n" : "Typ=S\r\n";
    const int lines = 3 + static_cast<int>(rng.Below(6));
    text += "OC=" + std::to_string(lines) + "\r\n";
    for (int i = 0; i < lines; ++i) {
      text += "O_" + std::to_string(i) + "=" + Sentence(rng, 6 + rng.Below(8)) + "\r\n";
    }
    text += "Rys=obrazy\\w" + std::to_string(node % 300) + ".jpg\r\n";
    if (rng.Below(4) == 0)
      text += "Snd=dzwieki\\s" + std::to_string(node % 40) + ".wav\r\n";
    if (directions) {
      const char* const dirs[] = {"g", "d", "l", "r"};
      for (int m = 0; m < 4; ++m) {
        text += std::string(dirs[m]) + "e=1\r\n";
        text += std::string(dirs[m]) + "jmp=W" + std::to_string(next + rng.Below(50)) + "\r\n";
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

struct Sample {
  TLb3DES cipher;
  std::vector<std::uint8_t> plain;
  std::vector<std::uint8_t> enciphered;
  std::string file;  // the enciphered bytes on disk, for the openssl command line
};

const Sample& GetSample() {
  static const Sample sample = [] {
    Sample s;
    s.cipher.DeriveKey(tw::formats::kGamePassphrase);
    const std::string script = MakeGameScript();
    s.plain.assign(script.begin(), script.end());
    s.cipher.EncipherStream(s.plain, s.enciphered);
    return s;
  }();
  return sample;
}

std::string KeyHex(const TLb3DES& cipher) {
  std::string hex;
  char buf[3];
  for (std::uint8_t b : cipher.GetKey()) {
    std::snprintf(buf, sizeof buf, "%02x", b);
    hex += buf;
  }
  return hex;
}

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out.flush());
}

double ChildCpuMs() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

void SetCounters(benchmark::State& state, std::size_t bytes) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

// What the loader does with a game file that is already in memory.
void BM_DecodeParse(benchmark::State& state) {
  const Sample& s = GetSample();
  std::size_t sections = 0;
  for (auto _ : state) {
    std::vector<std::uint8_t> plain;
    s.cipher.DecipherStream(s.enciphered, plain);
    TStringList lines;
    lines.LoadFromStream(plain);
    TMemIniFile ini;
    ini.SetStrings(std::move(lines));  // as the loader does: the lines are not needed after
    sections = ini.Sections().size();
    benchmark::DoNotOptimize(sections);
  }
  state.counters["sections"] = static_cast<double>(sections);
  SetCounters(state, s.enciphered.size());
}

// The parts alone, to show where the time of the whole goes.
void BM_DecipherOnly(benchmark::State& state) {
  const Sample& s = GetSample();
  for (auto _ : state) {
    std::vector<std::uint8_t> plain;
    s.cipher.DecipherStream(s.enciphered, plain);
    benchmark::DoNotOptimize(plain.data());
  }
  SetCounters(state, s.enciphered.size());
}

void BM_SplitLinesOnly(benchmark::State& state) {
  const Sample& s = GetSample();
  for (auto _ : state) {
    TStringList lines;
    lines.LoadFromStream(s.plain);
    benchmark::DoNotOptimize(lines.Lines.data());
  }
  SetCounters(state, s.plain.size());
}

void BM_ParseIniOnly(benchmark::State& state) {
  const Sample& s = GetSample();
  TStringList lines;
  lines.LoadFromStream(s.plain);
  for (auto _ : state) {
    TMemIniFile ini;
    ini.SetStrings(lines);
    benchmark::DoNotOptimize(ini.Sections().data());
  }
  SetCounters(state, s.plain.size());
}

// The same bytes through `openssl enc -d` from a file to /dev/null: process start, key setup,
// file read and the bare decipher.
void BM_OpensslEncDecipher(benchmark::State& state) {
  const Sample& s = GetSample();
  char path[] = "/tmp/tw-decode-bench-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) {
    state.SkipWithError("cannot create a temporary file");
    return;
  }
  close(fd);
  if (!WriteFile(path, s.enciphered)) {
    std::remove(path);
    state.SkipWithError("cannot write the temporary file");
    return;
  }
  const std::string command = "openssl enc -d -des-ede-ecb -nopad -K " + KeyHex(s.cipher) +
                              " -in " + path + " -out /dev/null";
  // Its CPU time is the child's, which the benchmark's CPU column does not see; it is counted
  // here so that a busy machine can still be compared CPU time against CPU time.
  const double child_cpu_before = ChildCpuMs();
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("openssl enc failed");
      break;
    }
  }
  state.counters["child_cpu_ms"] =
      benchmark::Counter(ChildCpuMs() - child_cpu_before, benchmark::Counter::kAvgIterations);
  std::remove(path);
  SetCounters(state, s.enciphered.size());
}

BENCHMARK(BM_DecodeParse)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_OpensslEncDecipher)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_DecipherOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SplitLinesOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ParseIniOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

// Passes results on to the console and keeps each benchmark's time per iteration.
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  struct Times {
    double real_ms = 0;
    double cpu_ms = 0;
    double child_cpu_ms = 0;
  };

  RecordingReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
        Times& times = m_times[run.benchmark_name()];
        times.real_ms = run.GetAdjustedRealTime();  // all benchmarks here use milliseconds
        times.cpu_ms = run.GetAdjustedCPUTime();
        const auto child = run.counters.find("child_cpu_ms");
        if (child != run.counters.end()) {
          times.child_cpu_ms = child->second.value;
        }
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  const std::map<std::string, Times>& AllTimes() const { return m_times; }

 private:
  std::map<std::string, Times> m_times;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--write-sample") {
    const Sample& s = GetSample();
    if (!WriteFile(argv[2], s.enciphered)) {
      std::fprintf(stderr, "cannot write %s\n", argv[2]);
      return 1;
    }
    std::printf("%s\n", KeyHex(s.cipher).c_str());
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  const Sample& s = GetSample();
  std::printf("sample: %zu plain bytes, %zu enciphered bytes\n", s.plain.size(),
              s.enciphered.size());
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  const auto& times = reporter.AllTimes();
  const auto ours = times.find("BM_DecodeParse/min_time:2.000/real_time");
  const auto openssl = times.find("BM_OpensslEncDecipher/min_time:2.000/real_time");
  if (ours == times.end() || openssl == times.end() || openssl->second.real_ms <= 0) {
    std::printf("ratio: not available (run both BM_DecodeParse and BM_OpensslEncDecipher)\n");
    return 0;
  }
  const double ratio = ours->second.real_ms / openssl->second.real_ms;
  std::printf("decode+parse %.2f ms, openssl enc -d %.2f ms, ratio %.3f (goal <= 1.15: %s)\n",
              ours->second.real_ms, openssl->second.real_ms, ratio,
              ratio <= 1.15 ? "met" : "missed");
  if (openssl->second.child_cpu_ms > 0) {
    // On a busy machine wall time is noise; CPU time still compares the work done.
    std::printf("cpu time: decode+parse %.2f ms, openssl enc -d %.2f ms, ratio %.3f\n",
                ours->second.cpu_ms, openssl->second.child_cpu_ms,
                ours->second.cpu_ms / openssl->second.child_cpu_ms);
  }
  return 0;
}
