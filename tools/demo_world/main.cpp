// Fills a simulated world with a demo desktop for `scripts/run`, `scripts/measure-memory` and the start-up
// benchmark: folders, documents, pictures, archives, shortcuts to programs and games, internet links and
// executables.
// Usage: orivane_demo_world <world folder> [extra items]

#include <cstdio>
#include <string>
#include <vector>

#include "platform/platform.hpp"

namespace {

using orivane::platform::Platform;

constexpr const char* desktop = "C:\\Users\\user\\Desktop\\";

void file(Platform& platform, const std::string& name, const std::string& bytes = "demo") {
  (void)platform.files.write_file(desktop + name, bytes);
}

void shortcut(Platform& platform, const std::string& name, const std::string& target) {
  (void)platform.files.create_folder(target.substr(0, target.rfind('\\')));
  (void)platform.files.write_file(target, "MZ");
  (void)platform.shell.write_shortcut(desktop + name + ".lnk", {target, "", "", "", ""});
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
  for (const auto& [name, url] :
       std::vector<std::pair<std::string, std::string>>{{"News", "https://news.example.org/"},
                                                        {"Docs", "https://docs.example.org/"},
                                                        {"Video", "https://video.example.org/"}}) {
    file(platform, name + ".url", "[InternetShortcut]\r\nURL=" + url + "\r\n");
  }
  const int extra = argc > 2 ? std::stoi(argv[2]) : 0;
  for (int i = 0; i < extra; ++i) file(platform, "Extra document " + std::to_string(i) + ".txt");
  return 0;
}
