// The release checklist quotes the program's own log lines and messages, so that a tester who finds the line
// knows the step failed: a quote of a text the program never writes lets a failing machine pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace orivane {
namespace {

namespace fs = std::filesystem;

std::string read_text(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Whether the quote at `at` separates the digits of a number (2'000), which begins no character literal.
bool digit_separator(const std::string& source, std::size_t at) {
  std::size_t start = at;
  while (start > 0 && std::isalnum(static_cast<unsigned char>(source[start - 1]))) --start;
  return start < at && std::isdigit(static_cast<unsigned char>(source[start]));
}

// The string literals of a C++ source, escapes decoded, adjacent literals joined as the compiler joins them.
std::vector<std::string> string_literals(const std::string& source) {
  std::vector<std::string> literals;
  bool joinable = false;  // only white space and comments since the last literal ended
  for (std::size_t at = 0; at < source.size();) {
    const char c = source[at];
    if (source.compare(at, 2, "//") == 0) {
      at = source.find('\n', at);
    } else if (source.compare(at, 2, "/*") == 0) {
      at = source.find("*/", at);
      if (at != std::string::npos) at += 2;
    } else if (c == '\'' && digit_separator(source, at)) {
      ++at;
    } else if (c == '\'') {
      at = source.find('\'', at + (source.compare(at, 2, "'\\") == 0 ? 3 : 2)) + 1;
      joinable = false;
    } else if (c == '"') {
      std::string literal;
      for (++at; at < source.size() && source[at] != '"'; ++at) {
        if (source[at] == '\\' && at + 1 < source.size()) {
          const char escaped = source[++at];
          literal += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
        } else {
          literal += source[at];
        }
      }
      ++at;
      if (joinable && !literals.empty()) {
        literals.back() += literal;
      } else {
        literals.push_back(std::move(literal));
      }
      joinable = true;
      continue;
    } else {
      if (c != ' ' && c != '\n' && c != '\r' && c != '\t') joinable = false;
      ++at;
    }
    if (at == std::string::npos) break;
  }
  return literals;
}

std::vector<std::string> program_literals() {
  std::vector<std::string> all;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(SOURCE_ROOT) / "src")) {
    const auto extension = entry.path().extension();
    if (extension != ".cpp" && extension != ".hpp") continue;
    for (auto& literal : string_literals(read_text(entry.path()))) {
      if (!literal.empty()) all.push_back(std::move(literal));
    }
  }
  return all;
}

// Whether `text` is made of the program's literals as a log line is: it may begin inside one and end inside
// another, and between them only whole literals follow one another, or a number the program writes in. A short
// word is no literal of its own here: a few of them would make up any text.
bool composed_of(const std::string& text, const std::vector<std::string>& literals) {
  const auto too_short = [](const std::string& literal) {
    return literal.size() < 3 && std::any_of(literal.begin(), literal.end(), [](char c) { return std::isalnum(c); });
  };
  // reached[i]: the first i characters are made of literals, the last of them ending there.
  std::vector<bool> reached(text.size() + 1, false);
  reached[0] = true;
  for (const auto& literal : literals) {
    if (literal.find(text) != std::string::npos) return true;
    for (std::size_t from = 1; from < literal.size(); ++from) {
      if (text.starts_with(std::string_view(literal).substr(from))) reached[literal.size() - from] = true;
    }
  }
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (!reached[at]) continue;
    std::size_t digits = at;
    while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) ++digits;
    if (digits > at) reached[digits] = true;
    const std::string_view rest = std::string_view(text).substr(at);
    for (const auto& literal : literals) {
      if (too_short(literal)) continue;
      if (std::string_view(literal).starts_with(rest)) return true;
      if (rest.starts_with(literal)) reached[at + literal.size()] = true;
    }
  }
  return reached[text.size()];
}

// The fixed parts of a quote: what lies between the places where the program writes in something of its own
// ("…", "<a name>") or a system error's number (" (os error 5)", " (0x80070005)").
std::vector<std::string> fixed_parts(const std::string& quote) {
  static const std::regex written_in("…|<[^>]*>| ?\\(os error -?[0-9]+\\)| ?\\(0x[0-9A-F]{8}\\)");
  std::vector<std::string> parts;
  std::sregex_token_iterator part(quote.begin(), quote.end(), written_in, -1), end;
  for (; part != end; ++part) {
    if (part->length() > 0) parts.push_back(part->str());
  }
  return parts;
}

// The backquoted texts of a Markdown document that quote the program: "feature words: …" or "A sentence: …",
// outside fenced blocks (commands, whose own quoting characters are not Markdown's).
std::vector<std::string> program_quotes(const std::string& markdown) {
  static const std::regex quoted_text("^[A-Za-z][A-Za-z' ]*: ");
  std::vector<std::string> quotes;
  std::istringstream lines(markdown);
  bool fenced = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.find("```") != std::string::npos) {
      fenced = !fenced;
      continue;
    }
    if (fenced) continue;
    for (std::size_t open = line.find('`'); open != std::string::npos; open = line.find('`', open)) {
      const std::size_t close = line.find('`', open + 1);
      if (close == std::string::npos) break;
      const std::string span = line.substr(open + 1, close - open - 1);
      if (std::regex_search(span, quoted_text)) quotes.push_back(span);
      open = close + 1;
    }
  }
  return quotes;
}

TEST(WindowsChecklist, EveryQuotedLineIsOneTheProgramWrites) {
  const auto literals = program_literals();
  const auto quotes = program_quotes(read_text(fs::path(SOURCE_ROOT) / "docs" / "windows-checklist.md"));
  EXPECT_GE(quotes.size(), 10u) << "the checklist quotes the program's lines";
  for (const auto& quote : quotes) {
    for (const auto& part : fixed_parts(quote)) {
      EXPECT_TRUE(composed_of(part, literals)) << "the program never writes \"" << part << "\" of `" << quote << "`";
    }
  }
}

// The check above is worth something only if it refuses a plausible text the program does not write.
TEST(WindowsChecklist, AQuoteOfATextTheProgramNeverWritesIsFound) {
  const auto literals = program_literals();
  const std::pair<std::string, bool> cases[] = {
      {"notification icon: the taskbar refused it", true},
      {"notification icon: the taskbar refused it: … (os error 1460); trying again every 2 s for a minute", true},
      {"webview: starting the browser again, attempt 2 of 3", true},
      {"the notification icon could not be added yet", false},
      {"webview: the environment failed with E_INVALIDARG", false},
      {"desktop Alt: hooks installed again after a logon", false},
  };
  for (const auto& [quote, written] : cases) {
    bool all = true;
    for (const auto& part : fixed_parts(quote)) all = all && composed_of(part, literals);
    EXPECT_EQ(all, written) << quote;
  }
}

}  // namespace
}  // namespace orivane
