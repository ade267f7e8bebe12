// The two costly picture jobs against ImageMagick's `convert` doing the same work in the same run:
// the blurred wallpaper copy from a 3840x2160 JPEG and a fence background from a 4000x3000 JPEG.
// Both sides read the JPEG from a file and write their result to a file. Prints the time ratios.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "imaging/imaging.hpp"
#include "support/ratio_reporter.hpp"

namespace {

using namespace orivane::imaging;

const std::string wallpaper_jpeg = "/tmp/orivane-bench-wallpaper.jpg";
const std::string fence_jpeg = "/tmp/orivane-bench-fence.jpg";
constexpr std::uint32_t frost_blur = 50;

std::vector<std::uint8_t> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A photo-like source: a colour gradient with noise, so that the JPEG carries real detail.
void write_noisy_gradient_jpeg(const std::string& path, Size size) {
  Image image = blank_image(size);
  std::mt19937 random(7);
  std::uniform_int_distribution<int> noise(-24, 24);
  for (std::uint32_t y = 0; y < size.height; ++y) {
    for (std::uint32_t x = 0; x < size.width; ++x) {
      std::uint8_t* pixel = image.pixels.data() + (static_cast<std::size_t>(y) * size.width + x) * 4;
      const int base[3] = {static_cast<int>(x * 255 / size.width), static_cast<int>(y * 255 / size.height),
                           static_cast<int>((x + y) * 255 / (size.width + size.height))};
      for (int c = 0; c < 3; ++c) pixel[c] = static_cast<std::uint8_t>(std::clamp(base[c] + noise(random), 0, 255));
      pixel[3] = 255;
    }
  }
  write_file(path, encode_jpeg(image, 90).value());
}

void run_convert(benchmark::State& state, const std::string& command) {
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("convert failed");
      return;
    }
  }
}

void wallpaper_orivane(benchmark::State& state) {
  for (auto _ : state) {
    auto blurred = make_blurred_wallpaper(read_file(wallpaper_jpeg), "jpg", frost_blur);
    if (!blurred) {
      state.SkipWithError(blurred.error().message.c_str());
      return;
    }
    write_file("/tmp/orivane-bench-wallpaper-out.png", blurred->png);
  }
}

// The same shrink (an area average to 320x180, N = 12), the same Gaussian (sigma 2.5, 15 taps: radius 7)
// and an RGB PNG.
void wallpaper_convert(benchmark::State& state) {
  const FrostBlurParameters parameters = frost_blur_parameters(frost_blur);
  const Size target = blurred_wallpaper_size({3840, 2160}, parameters.shrink_factor);
  run_convert(state, "convert " + wallpaper_jpeg + " -scale " + std::to_string(target.width) + "x" +
                         std::to_string(target.height) + "! -blur " + std::to_string(parameters.kernel_length / 2) +
                         "x" + std::to_string(parameters.sigma) + " PNG24:/tmp/orivane-bench-wallpaper-im.png");
}

void fence_orivane(benchmark::State& state) {
  for (auto _ : state) {
    auto stored = make_fence_background(read_file(fence_jpeg), "jpg");
    if (!stored) {
      state.SkipWithError(stored.error().message.c_str());
      return;
    }
    write_file("/tmp/orivane-bench-fence-out.jpg", stored->bytes);
  }
}

// The same area average to 1600x1200 and a JPEG of quality 75.
void fence_convert(benchmark::State& state) {
  run_convert(state, "convert " + fence_jpeg + " -scale 1600x1200! -quality 75 /tmp/orivane-bench-fence-im.jpg");
}

BENCHMARK(wallpaper_orivane)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(wallpaper_convert)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(fence_orivane)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(fence_convert)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  write_noisy_gradient_jpeg(wallpaper_jpeg, {3840, 2160});
  write_noisy_gradient_jpeg(fence_jpeg, {4000, 3000});
  benchmark::Initialize(&argc, argv);
  orivane::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::printf("ratio blurred wallpaper 3840x2160 (orivane / convert): %.2f (goal <= 1)\n",
              reporter.time("wallpaper_orivane") / reporter.time("wallpaper_convert"));
  std::printf("ratio fence background 4000x3000 (orivane / convert): %.2f\n",
              reporter.time("fence_orivane") / reporter.time("fence_convert"));
  return 0;
}
