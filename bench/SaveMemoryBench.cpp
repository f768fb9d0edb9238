// Memory of reading a save: the most the heap holds while a save text of about 30 MB is parsed
// (the document alone) and read into records (the whole read), per byte of the text. Three texts:
// a level save of tiles and chests as the game writes it, and two a hostile hand could leave (one
// long list of small numbers, and long texts). Every allocation of the program is counted. The
// goal is a small multiple of the file.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "bench/support/SampleSaves.h"
#include "game/save_load/SaveCodec.h"
#include "game/save_load/SaveDocument.h"

namespace {

std::atomic<std::size_t> heldBytes{0};
std::atomic<std::size_t> peakBytes{0};

void* Counted(void* p) {
  if (p == nullptr) throw std::bad_alloc();
  const std::size_t now = heldBytes += malloc_usable_size(p);
  std::size_t peak = peakBytes.load();
  while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
  }
  return p;
}
void Uncounted(void* p) {
  if (p == nullptr) return;
  heldBytes -= malloc_usable_size(p);
  std::free(p);
}

}  // namespace

void* operator new(std::size_t n) {
  return Counted(std::malloc(n == 0 ? 1 : n));
}
void* operator new[](std::size_t n) {
  return Counted(std::malloc(n == 0 ? 1 : n));
}
void* operator new(std::size_t n, std::align_val_t a) {
  return Counted(std::aligned_alloc(static_cast<std::size_t>(a),
                                    (n + static_cast<std::size_t>(a) - 1) & ~(static_cast<std::size_t>(a) - 1)));
}
void* operator new[](std::size_t n, std::align_val_t a) {
  return operator new(n, a);
}
void operator delete(void* p) noexcept {
  Uncounted(p);
}
void operator delete[](void* p) noexcept {
  Uncounted(p);
}
void operator delete(void* p, std::size_t) noexcept {
  Uncounted(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  Uncounted(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  Uncounted(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  Uncounted(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  Uncounted(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  Uncounted(p);
}

namespace {

using namespace SaveLoad;

constexpr std::size_t kTargetBytes = 30u << 20;

std::string LevelSave() {
  return SaveCodec().Write(dreeve::bench::LevelSaveContainer(110000, 1000));
}

// A member no record has, holding one long list of one-digit numbers: two bytes of text a value.
std::string NumberList() {
  std::string text = R"({"StateObjects": [], "Junk": [)";
  while (text.size() < kTargetBytes) text += "0,";
  text += "0]}";
  return text;
}

// Long texts in a member no record has.
std::string LongTexts() {
  std::string text = R"({"StateObjects": [], "Junk": [)";
  const std::string one = "\"" + std::string(1000, 'x') + "\",";
  while (text.size() < kTargetBytes) text += one;
  text += "\"\"]}";
  return text;
}

const std::string& Text(int shape) {
  static const std::string texts[] = {LevelSave(), NumberList(), LongTexts()};
  return texts[shape];
}

const char* ShapeName(int shape) {
  static const char* names[] = {"level save", "list of numbers", "long texts"};
  return names[shape];
}

// The most the heap held above what it held before `f` ran, per byte of `text`.
template <class F>
double PeakPerInputByte(const std::string& text, F&& f) {
  const std::size_t before = heldBytes.load();
  peakBytes = before;
  f();
  return static_cast<double>(peakBytes.load() - before) / static_cast<double>(text.size());
}

void BM_SaveReadMemory(benchmark::State& state) {
  const int shape = static_cast<int>(state.range(0));
  const std::string& text = Text(shape);
  const SaveCodec codec;
  double document = 0, read = 0;
  for (auto _ : state) {
    document = PeakPerInputByte(text, [&] {
      const SaveDocument parsed(text);
      benchmark::DoNotOptimize(parsed.Root().Count());
    });
    read = PeakPerInputByte(text, [&] {
      auto container = codec.Read(text);
      benchmark::DoNotOptimize(container);
    });
  }
  state.counters["input_MB"] = static_cast<double>(text.size()) / 1e6;
  state.counters["document_bytes_per_input_byte"] = document;
  state.counters["read_bytes_per_input_byte"] = read;
  std::printf("%-16s %6.1f MB: the document holds at most %5.2f bytes per input byte, the whole read %5.2f\n",
              ShapeName(shape), static_cast<double>(text.size()) / 1e6, document, read);
}
BENCHMARK(BM_SaveReadMemory)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
