// What decoding a metafile in the sandbox costs beside decoding it in the player's own process:
// the test fixtures (a rectangle, a line of text, as WMF and EMF) and a busy 800x600 WMF of
// 2000 filled shapes, each decoded in-process (the libraries as the player used them before)
// and through the sandbox (bounds check, a decoder forked from the ready helper, pixels back
// through the socket). A third figure is the helper's start: the first metafile of a run.
//
//   metafile_bench [benchmark flags]
#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "media/metafile.h"
#include "media/metafile_sandbox.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using tw::media::MetafileKind;
using tw::media::MetafileSandbox;

Bytes Fixture(const char* name) {
  QFile file(QString::fromLatin1(TW_TEST_DATA_DIR "/media/") + QString::fromLatin1(name));
  if (!file.open(QIODevice::ReadOnly))
    return {};
  const QByteArray data = file.readAll();
  return Bytes(data.begin(), data.end());
}

void Put16(Bytes& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Record(Bytes& out, std::uint16_t function, const std::vector<std::uint32_t>& words) {
  const auto size = static_cast<std::uint32_t>(3 + words.size());
  Put16(out, size & 0xFFFF);
  Put16(out, size >> 16);
  Put16(out, function);
  for (const std::uint32_t word : words)
    Put16(out, word);
}

// An 800x600 placeable WMF: 2000 rectangles and ellipses, each with a brush of its own colour.
Bytes BusyWmf() {
  Bytes records;
  Record(records, 0x020B, {0, 0});
  Record(records, 0x020C, {600, 800});
  std::uint32_t seed = 7;
  const auto next = [&seed](std::uint32_t below) {
    seed = seed * 1103515245 + 12345;
    return (seed >> 8) % below;
  };
  for (int i = 0; i < 2000; ++i) {
    Record(records, 0x02FC, {0, next(0x10000), next(0x100), 0});  // CREATEBRUSHINDIRECT
    Record(records, 0x012D, {0});                                 // SELECTOBJECT
    const std::uint32_t left = next(700);
    const std::uint32_t top = next(500);
    const std::uint32_t bottom = top + 10 + next(90);
    const std::uint32_t right = left + 10 + next(90);
    Record(records, i % 2 == 0 ? 0x041B : 0x0418, {bottom, right, top, left});
    Record(records, 0x01F0, {0});  // DELETEOBJECT
  }
  Record(records, 0x0000, {});
  Bytes out;
  for (const std::uint32_t word : {0xCDD7u, 0x9AC6u, 0u, 0u, 0u, 800u, 600u, 96u, 0u, 0u, 0u})
    Put16(out, word);
  for (const std::uint32_t word : {1u, 9u, 0x0300u})
    Put16(out, word);
  const auto total_words = static_cast<std::uint32_t>((18 + records.size()) / 2);
  Put16(out, total_words & 0xFFFF);
  Put16(out, total_words >> 16);
  Put16(out, 1);  // objects
  Put16(out, 7);  // largest record
  Put16(out, 0);
  Put16(out, 0);
  out.insert(out.end(), records.begin(), records.end());
  return out;
}

struct Sample {
  const char* name;
  MetafileKind kind;
  Bytes bytes;
};

const std::vector<Sample>& Samples() {
  static const std::vector<Sample> samples = {
      {"hall.wmf", MetafileKind::Wmf, Fixture("hall.wmf")},
      {"text.wmf", MetafileKind::Wmf, Fixture("text.wmf")},
      {"hall.emf", MetafileKind::Emf, Fixture("hall.emf")},
      {"text.emf", MetafileKind::Emf, Fixture("text.emf")},
      {"busy_800x600.wmf", MetafileKind::Wmf, BusyWmf()},
  };
  return samples;
}

MetafileSandbox& Sandbox() {
  static MetafileSandbox sandbox(TW_METAFILE_HELPER_PATH, std::chrono::seconds(30));
  return sandbox;
}

void InProcess(benchmark::State& state) {
  const Sample& sample = Samples()[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(sample.name);
  for (auto _ : state) {
    const QImage image = sample.kind == MetafileKind::Wmf ? tw::media::DecodeWmf(sample.bytes)
                                                          : tw::media::DecodeEmf(sample.bytes);
    benchmark::DoNotOptimize(image.constBits());
  }
}

void Sandboxed(benchmark::State& state) {
  const Sample& sample = Samples()[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(sample.name);
  Sandbox().Decode(sample.kind, sample.bytes);  // the helper is up before timing starts
  for (auto _ : state) {
    const QImage image = Sandbox().Decode(sample.kind, sample.bytes);
    benchmark::DoNotOptimize(image.constBits());
  }
}

// The first metafile of a run: the helper starts (Qt, every font, the libraries), then forks.
void FirstMetafile(benchmark::State& state) {
  const Sample& sample = Samples()[0];
  state.SetLabel(sample.name);
  for (auto _ : state) {
    MetafileSandbox fresh(TW_METAFILE_HELPER_PATH, std::chrono::seconds(30));
    const QImage image = fresh.Decode(sample.kind, sample.bytes);
    benchmark::DoNotOptimize(image.constBits());
  }
}

BENCHMARK(InProcess)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(Sandboxed)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(FirstMetafile)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  static char platform_option[] = "-platform";
  static char platform[] = "offscreen";
  int qt_argc = 3;
  char* qt_argv[] = {argv[0], platform_option, platform, nullptr};
  QGuiApplication application(qt_argc, qt_argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
