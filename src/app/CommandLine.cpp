/*
 * Turns the program's argument words into one ParseResult: the options, plus an error text that
 * stays empty while the words make sense. The first word picks the path: "prefs" has its words
 * collected for later, "balance" goes to ParseBalance, and anything else enters a loop that
 * matches one flag at a time. Numbers go through ParseNumber, also inside the window size and safe
 * area parsers, so they are held to the same strictness. The first error ends the parsing but
 * leaves the options read so far in the result, so a caller must look at the error before using
 * them.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <type_traits>

namespace platform::app {
namespace {

// A whole number, or a finite real one.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  // from_chars skips no leading blanks and takes no plus sign, and comparing `ptr` with the end
  // refuses leftovers: "60" passes, while "60s" stops at the s and fails. For an unsigned T a
  // minus sign fails too, which is how --seed refuses "-1".
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  if constexpr (std::is_floating_point_v<T>) {
    // from_chars reads "inf" and "nan" as numbers; without this check "inf" would pass the
    // callers' test for > 0.
    if (!std::isfinite(out)) return false;
  }
  return ec == std::errc() && ptr == end;
}

// `velkaro balance ...`: the words after "balance".
void ParseBalance(const std::vector<std::string>& args, ParseResult& result) {
  Options& o = result.options;
  BalanceOptions& b = o.balance;
  o.isBalanceCommand = true;
  // Every balance option takes a value, so the loop uses up the words in pairs, from the one after
  // "balance".
  for (size_t i = 1; i < args.size() && result.error.empty(); ++i) {
    const std::string& a = args[i];
    // The last word has no partner: a flag lacks its value, anything else is a stray word.
    if (i + 1 >= args.size()) {
      result.error = a.starts_with("--") ? a + " needs a value" : "unknown balance option " + a;
      return;
    }
    const std::string& v = args[++i];
    if (a == "--runs") {
      if (!ParseNumber(v, b.runs) || b.runs < 1) result.error = "--runs takes a whole number >= 1";
    } else if (a == "--seconds") {
      if (!ParseNumber(v, b.seconds) || !(b.seconds > 0)) result.error = "--seconds takes a finite number > 0";
    } else if (a == "--jobs") {
      // 0 is refused although it is the default; leaving the flag out is the way to get one run
      // per processor.
      if (!ParseNumber(v, b.jobs) || b.jobs < 1) result.error = "--jobs takes a whole number >= 1";
    } else if (a == "--out") {
      b.out = v;
    } else if (a == "--assets") {
      o.assetsDir = v;
    } else {
      result.error = "unknown balance option " + a;
    }
  }
}

}  // namespace

std::string UsageText() {
  return "Usage: velkaro [options]\n"
         "       velkaro prefs [--data-dir DIR] list | get KEY | set KEY VALUE | clear\n"
         "       velkaro balance [--runs N] [--seconds S] [--jobs J] [--out DIR] [--assets DIR]\n"
         "\n"
         "Options:\n"
         "  --headless            run without a window or sound\n"
         "  --autoplay            play a run with the steering bot (with --headless: no display needed)\n"
         "  --seconds N           autoplay: seconds of game time to play (default 60)\n"
         "  --seed S              random seed (default 1)\n"
         "  --car K               autoplay: shop index of the car to drive (default: the stored choice)\n"
         "  --scene NAME          open the scene NAME first\n"
         "  --language CODE       show the texts in CODE (en de fr es pl ru, or pseudo) for this run\n"
         "  --frames N            stop after N frames\n"
         "  --data-dir DIR        keep preferences, logs and kit files in DIR\n"
         "  --assets DIR          read scenes and templates from DIR\n"
         "  --input-script FILE   play the input events of FILE\n"
         "  --screenshot FILE     with --frames N: save the last frame as a PNG\n"
         "  --window WxH          the window W by H pixels (default 1280x720); headless too, for dumps\n"
         "  --safe-area T,R,B,L   lay the interface out as if a notch covered T, R, B, L pixels of the edges\n"
         "  --record FILE         write the run's settings and input to FILE, a replay\n"
         "  --replay FILE         play the replay FILE headless; it ends with the recorded run and digest lines\n"
         "  --dump-every N FILE   append a JSON line of what the screen shows to FILE every N frames\n"
         "  --help, --version\n";
}

namespace {

// "WxH" with both sides from 64 to 16384 pixels.
std::optional<std::pair<int, int>> ParseWindowSize(const std::string& text) {
  // Splits at the first x: "1280x720" gives "1280" and "720". In "100x200x300" the second part is
  // "200x300", which ParseNumber refuses.
  const size_t x = text.find('x');
  int width = 0, height = 0;
  if (x == std::string::npos || !ParseNumber(text.substr(0, x), width) || !ParseNumber(text.substr(x + 1), height))
    return std::nullopt;
  if (width < 64 || height < 64 || width > 16384 || height > 16384) return std::nullopt;
  return std::pair{width, height};
}

// "T,R,B,L": four whole numbers of pixels from 0 to 16384.
std::optional<std::array<int, 4>> ParseSafeArea(const std::string& text) {
  std::array<int, 4> sides{};
  size_t start = 0;
  for (size_t side = 0; side < sides.size(); ++side) {
    // The last side runs to the end of the text, so a fifth number is refused: "1,2,3,4,5" leaves
    // "4,5" for it. In "0,141,63,141" the parts start at 0, 2, 6 and 9.
    const size_t comma = side + 1 < sides.size() ? text.find(',', start) : text.size();
    if (comma == std::string::npos || !ParseNumber(text.substr(start, comma - start), sides[side])) return std::nullopt;
    if (sides[side] < 0 || sides[side] > 16384) return std::nullopt;
    start = comma + 1;
  }
  return sides;
}

}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  ParseResult result;
  Options& o = result.options;
  size_t i = 0;
  // Moves `i` on to the flag's value, so that the loop's own ++i then reaches the next flag. With
  // no word left it sets the error and returns null, and the caller leaves the option as it was.
  auto value = [&](const std::string& flag) -> const std::string* {
    if (i + 1 >= args.size()) {
      result.error = flag + " needs a value";
      return nullptr;
    }
    return &args[++i];
  };
  if (!args.empty() && args[0] == "prefs") {
    o.isPrefsCommand = true;
    for (i = 1; i < args.size(); ++i) {
      // --data-dir may stand anywhere among the words; the others are kept unchecked, since
      // RunPrefsCommand judges them and prints its own usage text.
      if (args[i] == "--data-dir") {
        const std::string* v = value("--data-dir");
        if (!v) return result;
        o.dataDir = *v;
      } else {
        o.prefsCommand.push_back(args[i]);
      }
    }
    return result;
  }
  if (!args.empty() && args[0] == "balance") {
    ParseBalance(args, result);
    return result;
  }
  for (; i < args.size() && result.error.empty(); ++i) {
    const std::string& a = args[i];
    const std::string* v = nullptr;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--scene") {
      if ((v = value(a))) o.scene = *v;
    } else if (a == "--language") {
      if ((v = value(a))) o.language = *v;
    } else if (a == "--frames") {
      // The numeric options share this shape: a null `v` short-circuits the test, so the "needs a
      // value" message stays and is not replaced by the one about the range.
      if ((v = value(a)) && (!ParseNumber(*v, o.frames) || o.frames < 0)) result.error = "--frames takes a whole number >= 0";
    } else if (a == "--seconds") {
      if ((v = value(a)) && (!ParseNumber(*v, o.seconds) || !(o.seconds > 0))) result.error = "--seconds takes a finite number > 0";
    } else if (a == "--seed") {
      if ((v = value(a)) && !ParseNumber(*v, o.seed)) result.error = "--seed takes a whole number >= 0";
    } else if (a == "--car") {
      if ((v = value(a)) && (!ParseNumber(*v, o.car) || o.car < 0)) result.error = "--car takes a shop index >= 0";
    } else if (a == "--data-dir") {
      if ((v = value(a))) o.dataDir = *v;
    } else if (a == "--assets") {
      if ((v = value(a))) o.assetsDir = *v;
    } else if (a == "--input-script") {
      if ((v = value(a))) o.inputScript = *v;
    } else if (a == "--screenshot") {
      if ((v = value(a))) o.screenshot = *v;
    } else if (a == "--window") {
      // Stores the parsed optional and tests it in one step; a refused text leaves the option
      // empty and sets the error.
      if ((v = value(a)) && !(o.windowSize = ParseWindowSize(*v))) result.error = "--window takes WIDTHxHEIGHT, e.g. 1080x2340";
    } else if (a == "--safe-area") {
      if ((v = value(a)) && !(o.safeArea = ParseSafeArea(*v))) result.error = "--safe-area takes TOP,RIGHT,BOTTOM,LEFT pixels, e.g. 0,141,63,141";
    } else if (a == "--record") {
      if ((v = value(a))) o.record = *v;
    } else if (a == "--replay") {
      if ((v = value(a))) o.replay = *v;
    } else if (a == "--dump-every") {
      // The one option with two values: the second call of `value` takes the file, and it is
      // reached only when the frame count was accepted.
      if ((v = value(a)) && (!ParseNumber(*v, o.dumpEvery) || o.dumpEvery == 0)) {
        result.error = "--dump-every takes a whole number of frames > 0 and a file";
      } else if (v && (v = value(a))) {
        o.dumpFile = *v;
      }
    } else {
      result.error = "unknown option " + a;
    }
  }
  return result;
}

}  // namespace platform::app
