// The icon cache for 500 desktop items, cold (every icon drawn, encoded and written through its temporary
// twin) and warm (every icon found by name), and a fence picture stored from a 4000x3000 JPEG, each against
// ImageMagick's `convert` doing the same picture work in the same run. Prints the time ratios.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>

#include "fences/fence_images.hpp"
#include "icons/icon_cache.hpp"
#include "imaging/imaging.hpp"
#include "support/ratio_reporter.hpp"
#include "support/sim_world.hpp"

namespace {

using namespace orivane;

constexpr int item_count = 500;
constexpr const char* data_dir = "C:\\data";
constexpr const char* icons_dir = "C:\\data\\icons";
const std::string convert_folder = "/tmp/orivane-bench-icons";

testing::SimWorld& world() {
  static testing::SimWorld sim;
  return sim;
}

std::string item_path(int i) {
  static const char* const extensions[] = {"txt", "exe", "pdf", "png", "zip", "docx", "lnk", "url"};
  return std::string(testing::SimWorld::desktop) + "\\item" + std::to_string(i) + "." + extensions[i % 8];
}

void draw_all(benchmark::State& state) {
  auto& platform = world().platform();
  for (int i = 0; i < item_count; ++i) {
    const std::string path = item_path(i);
    if (!icons::cache_icon(platform.files, platform.shell, icons_dir, core::winpath::path_id(path), path, 1)) {
      state.SkipWithError("an icon was not cached");
      return;
    }
  }
}

void icons_cold_orivane(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(world().host(icons_dir));
    std::filesystem::create_directories(world().host(icons_dir));
    state.ResumeTiming();
    draw_all(state);
  }
}

void icons_warm_orivane(benchmark::State& state) {
  draw_all(state);
  for (auto _ : state) draw_all(state);
}

// The same picture work: 500 bitmaps of 96x96 BGRA pixels, each encoded as an 8-bit RGBA PNG file.
void icons_convert(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(convert_folder + "/out");
    std::filesystem::create_directories(convert_folder + "/out");
    state.ResumeTiming();
    const std::string command = "convert -size 96x96 -depth 8 'bgra:" + convert_folder +
                                "/in/*.bgra' +adjoin PNG32:" + convert_folder + "/out/%d.png";
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("convert failed");
      return;
    }
  }
}

const std::string fence_jpeg = "C:\\pics\\photo.jpg";

void fence_orivane(benchmark::State& state) {
  for (auto _ : state) {
    if (!fences::store_fence_background(world().platform().files, data_dir, "fence-1", fence_jpeg)) {
      state.SkipWithError("the picture was not stored");
      return;
    }
  }
}

// The same area average to 1600x1200 and a JPEG of quality 75.
void fence_convert(benchmark::State& state) {
  const std::string command = "convert " + world().host(fence_jpeg).string() + " -scale 1600x1200! -quality 75 " +
                              convert_folder + "/fence.jpg";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("convert failed");
      return;
    }
  }
}

BENCHMARK(icons_cold_orivane)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(icons_warm_orivane)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(icons_convert)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(fence_orivane)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(fence_convert)->Unit(benchmark::kMillisecond)->UseRealTime();

// The desktop items, the bitmaps convert starts from (the shell's icons of the same items), and a
// photo-like 4000x3000 JPEG.
void prepare() {
  auto& platform = world().platform();
  std::filesystem::create_directories(convert_folder + "/in");
  for (int i = 0; i < item_count; ++i) {
    const std::string path = item_path(i);
    world().put(path, "x");
    const auto bitmap = platform.shell.item_icon(path, icons::icon_size);
    char name[32];
    std::snprintf(name, sizeof name, "/in/%04d.bgra", i);
    std::ofstream(convert_folder + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bitmap->bgra.data()), static_cast<std::streamsize>(bitmap->bgra.size()));
  }
  imaging::Image photo = imaging::blank_image({4000, 3000});
  std::mt19937 random(7);
  std::uniform_int_distribution<int> noise(0, 255);
  for (std::size_t i = 0; i < photo.pixels.size(); ++i) {
    photo.pixels[i] =
        (i % 4 == 3) ? 255 : static_cast<std::uint8_t>((i / 4 % 4000) * 255 / 4000 / 2 + noise(random) / 2);
  }
  const auto jpeg = imaging::encode_jpeg(photo, 90).value();
  world().put(fence_jpeg, std::string(jpeg.begin(), jpeg.end()));
}

}  // namespace

int main(int argc, char** argv) {
  prepare();
  benchmark::Initialize(&argc, argv);
  orivane::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::printf("ratio icons cold, 500 items (orivane / convert): %.2f\n",
              reporter.time("icons_cold_orivane") / reporter.time("icons_convert"));
  std::printf("ratio icons warm, 500 items (orivane / convert cold): %.3f\n",
              reporter.time("icons_warm_orivane") / reporter.time("icons_convert"));
  std::printf("ratio fence picture 4000x3000 JPEG (orivane / convert): %.2f\n",
              reporter.time("fence_orivane") / reporter.time("fence_convert"));
  std::filesystem::remove_all(convert_folder);
  return 0;
}
