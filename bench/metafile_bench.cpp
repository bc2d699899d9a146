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

#include "busy_wmf.h"
#include "media/metafile.h"
#include "media/metafile_sandbox.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using tw::bench::BusyWmf;
using tw::media::MetafileKind;
using tw::media::MetafileSandbox;

Bytes Fixture(const char* name) {
  QFile file(QString::fromLatin1(TW_TEST_DATA_DIR "/media/") + QString::fromLatin1(name));
  if (!file.open(QIODevice::ReadOnly))
    return {};
  const QByteArray data = file.readAll();
  return Bytes(data.begin(), data.end());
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
