// Fills a simulated world with a demo desktop for `scripts/run`, the screenshots and the benchmarks:
// folders, documents, pictures, archives, shortcuts to programs and games, internet links, executables,
// a wallpaper picture (a dusk landscape drawn here, so no picture file has to be kept), and each kind's
// Explorer context menu, and other programs' windows.
// Usage: orivane_demo_world <world folder> [extra items]

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "demo_menus.hpp"
#include "demo_tray.hpp"
#include "demo_windows.hpp"
#include "imaging/imaging.hpp"
#include "platform/platform.hpp"
#include "platform/sim/sim_platform.hpp"

namespace {

using orivane::platform::Platform;

// Builds the demo desktop in one pass: main opens a platform over the given world folder, and
// small helpers then write stub files and links through its interfaces. Menus, windows and the
// tray go straight into the simulated world behind that platform. The wallpaper is computed pixel
// by pixel, encoded and set near the end, followed by the optional extra files. Results of single
// writes are dropped, while a failure to open the world or to add menus, windows or tray ends the
// run with status 1.
constexpr const char* desktop = "C:\\Users\\user\\Desktop\\";

void file(Platform& platform, const std::string& name, const std::string& bytes = "demo") {
  (void)platform.files.write_file(desktop + name, bytes);
}

// The folder is the target cut at its last backslash, so C:\Games\Puzzle Quest\puzzle.exe gives
// C:\Games\Puzzle Quest. The target must therefore be a full path. A stub is written there so that
// the link points at a file.
void shortcut(Platform& platform, const std::string& name, const std::string& target) {
  (void)platform.files.create_folder(target.substr(0, target.rfind('\\')));
  (void)platform.files.write_file(target, "MZ");
  (void)platform.shell.write_shortcut(desktop + name + ".lnk", {target, "", "", "", ""});
}

// Clamping t keeps the result between a and b, so callers may pass a t outside 0 to 1.
double mix(double a, double b, double t) { return a + (b - a) * std::clamp(t, 0.0, 1.0); }

// Sky from deep blue to a warm horizon, a low sun, three ridges of hills and a lake that mirrors the sky.
orivane::imaging::Image dusk_landscape(std::uint32_t width, std::uint32_t height) {
  orivane::imaging::Image image = orivane::imaging::blank_image({width, height});
  const double horizon = height * 0.66;
  // Base and amplitude are fractions of the picture's height; the colours run from 0 to 255.
  struct Ridge {
    double base, amplitude, frequency, phase;
    double r, g, b;
  };
  // Ordered from far to near, because each ridge paints over those before it.
  const Ridge ridges[] = {
      {0.50, 0.07, 2.1, 0.3, 92, 70, 120}, {0.57, 0.06, 3.4, 1.7, 58, 44, 92}, {0.63, 0.05, 5.3, 4.1, 30, 26, 58}};
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      const double u = double(x) / width;
      // With height 1080 the horizon is at 712.8, so row 1000 takes its colour from sky row 425.6.
      // The result stays positive because the horizon lies below the middle.
      const double sky_y = y < horizon ? double(y) : 2 * horizon - y;  // the lake mirrors the sky
      const double t = sky_y / horizon;
      // Both halves of the gradient meet at 88, 60, 130 when t is 0.6, so no seam shows; change
      // those values in pairs.
      double r = t < 0.6 ? mix(18, 88, t / 0.6) : mix(88, 250, (t - 0.6) / 0.4);
      double g = t < 0.6 ? mix(28, 60, t / 0.6) : mix(60, 150, (t - 0.6) / 0.4);
      double b = t < 0.6 ? mix(70, 130, t / 0.6) : mix(130, 110, (t - 0.6) / 0.4);
      // A round glow: 1 at its centre, about 0.61 at a distance of 0.09 of the height. Multiplying
      // by the width puts both distances in pixels. The first ridge covers the centre, so what
      // shows is the glow above the hills.
      const double sun = std::exp(-(std::pow((u - 0.68) * width, 2) + std::pow(sky_y - horizon * 0.9, 2)) /
                                  (2.0 * std::pow(height * 0.09, 2)));
      r = mix(r, 255, sun);
      g = mix(g, 214, sun);
      b = mix(b, 150, sun * 0.9);
      for (const auto& ridge : ridges) {
        // The weights 0.6 and 0.4 add up to 1, so a crest stays within base plus or minus
        // amplitude: 0.43 to 0.57 of the height for the first ridge. Rows count downwards, hence
        // the minus.
        const double top =
            height * (ridge.base - ridge.amplitude * (0.6 * std::sin(u * ridge.frequency * 6.283 + ridge.phase) +
                                                      0.4 * std::sin(u * ridge.frequency * 15.7 + ridge.phase * 2)));
        // Comparing sky_y rather than y gives the hills their reflection in the lake too.
        if (sky_y >= top) {
          r = ridge.r;
          g = ridge.g;
          b = ridge.b;
        }
      }
      if (y >= horizon) {  // water: darker, bluer, with faint ripples
        // Stays between 0 and 1. It uses the real row y, so the ripples are not a mirror image,
        // and the inner sine bends the bands across the width.
        const double ripple = 0.5 + 0.5 * std::sin(y * 0.9 + std::sin(u * 40) * 2);
        r = r * 0.62 + 6 * ripple;
        g = g * 0.66 + 8 * ripple;
        b = b * 0.8 + 14 * ripple;
      }
      auto* pixel = &image.pixels[(std::size_t(y) * width + x) * 4];
      // Clamped first, since converting a double outside the byte's range is undefined.
      pixel[0] = static_cast<std::uint8_t>(std::clamp(r, 0.0, 255.0));
      pixel[1] = static_cast<std::uint8_t>(std::clamp(g, 0.0, 255.0));
      pixel[2] = static_cast<std::uint8_t>(std::clamp(b, 0.0, 255.0));
      pixel[3] = 255;
    }
  }
  return image;
}

// Encoding comes first, so when it fails nothing is written and the wallpaper setting is left as
// it was.
void wallpaper(Platform& platform) {
  const std::string path = "C:\\Users\\user\\Pictures\\Dusk.png";
  const auto png = orivane::imaging::encode_png(dusk_landscape(1920, 1080), orivane::imaging::PixelLayout::rgb);
  if (!png) return;
  (void)platform.files.create_folder("C:\\Users\\user\\Pictures");
  (void)platform.files.write_file(path, std::string(png->begin(), png->end()));
  (void)platform.wallpaper.set_path(path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: orivane_demo_world <world folder> [extra items]\n");
    return 2;
  }
  auto made = orivane::platform::make_platform({.sim_root = std::string(argv[1])});
  if (!made) {
    std::fprintf(stderr, "cannot open the world: %s\n", made.error().message.c_str());
    return 1;
  }
  // The first star unwraps the result, the second the pointer it holds; the reference is good only
  // while made lives.
  Platform& platform = **made;
  for (const char* folder : {"Projects", "Invoices 2024", "Holiday photos", "Downloads archive"}) {
    (void)platform.files.create_folder(desktop + std::string(folder));
  }
  for (const char* name : {"Report.docx", "Budget.xlsx", "Slides.pptx", "Notes.txt", "Manual.pdf", "Todo.md"}) {
    file(platform, name);
  }
  for (const char* name : {"Beach.jpg", "Family.png", "Logo.svg", "Sunset.webp"}) file(platform, name);
  for (const char* name : {"Backup.zip", "Sources.7z", "Old site.rar"}) file(platform, name);
  for (const char* name : {"Intro.mp4", "Song.mp3"}) file(platform, name);
  for (const char* name : {"Setup.exe", "Tool.exe", "install.msi"}) file(platform, name, "MZ");
  shortcut(platform, "Editor", "C:\\Program Files\\Editor\\editor.exe");
  shortcut(platform, "Browser", "C:\\Program Files\\Browser\\browser.exe");
  shortcut(platform, "Mail", "C:\\Program Files\\Mail\\mail.exe");
  shortcut(platform, "Terminal", "C:\\Windows\\System32\\cmd.exe");
  shortcut(platform, "Steam", "C:\\Program Files (x86)\\Steam\\steam.exe");
  shortcut(platform, "Space Shooter", "C:\\Program Files (x86)\\Steam\\steamapps\\common\\Space Shooter\\game.exe");
  shortcut(platform, "Puzzle Quest", "C:\\Games\\Puzzle Quest\\puzzle.exe");
  // The store app that runs in a frame on the demo machine.
  (void)platform.files.create_folder("C:\\Program Files\\WindowsApps\\Calculator");
  (void)platform.files.write_file("C:\\Program Files\\WindowsApps\\Calculator\\CalculatorApp.exe", "MZ");
  for (const auto& [name, url] :
       std::vector<std::pair<std::string, std::string>>{{"News", "https://news.example.org/"},
                                                        {"Docs", "https://docs.example.org/"},
                                                        {"Video", "https://video.example.org/"}}) {
    file(platform, name + ".url", "[InternetShortcut]\r\nURL=" + url + "\r\n");
  }
  if (const auto world = orivane::platform::sim::world_of(platform)) {
    if (auto menus = orivane::demo::add_demo_menus(*world); !menus) {
      std::fprintf(stderr, "cannot add the demo menus: %s\n", menus.error().message.c_str());
      return 1;
    }
    if (auto windows = orivane::demo::add_demo_windows(*world); !windows) {
      std::fprintf(stderr, "cannot add the demo windows: %s\n", windows.error().message.c_str());
      return 1;
    }
    if (auto tray = orivane::demo::add_demo_tray(*world); !tray) {
      std::fprintf(stderr, "cannot add the demo tray: %s\n", tray.error().message.c_str());
      return 1;
    }
  }
  wallpaper(platform);
  const int extra = argc > 2 ? std::stoi(argv[2]) : 0;
  // An argument of 500 adds documents 0 to 499; zero or a negative number adds none.
  for (int i = 0; i < extra; ++i) file(platform, "Extra document " + std::to_string(i) + ".txt");
  return 0;
}
