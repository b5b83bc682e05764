/*
 * Reads the summary line of a run's output into a BalanceRun, and writes a list of such runs as
 * CSV, as an SVG chart and as a text table. The CSV has a row for each run, while the chart and
 * the table group the runs by car through ByCar and reduce each group to medians. Runs without a
 * summary count as planned but stay out of the medians and the chart's dots.
 */
#include "app/BalanceReport.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <sstream>

namespace platform::app {
namespace {

// Writes to out only when the whole text is a number: "12" is taken, while "12x" or an empty text
// leaves the old value.
template <class T>
void ReadNumber(std::string_view text, T& out) {
  T value{};
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec == std::errc() && ptr == text.data() + text.size()) out = value;
}

// The finished runs of each car, by shop index.
std::map<int, std::vector<const BalanceRun*>> ByCar(const std::vector<BalanceRun>& runs) {
  std::map<int, std::vector<const BalanceRun*>> cars;
  for (const BalanceRun& run : runs) {
    // Makes the car's entry even when the run did not finish, so a car whose runs all failed still
    // gets its row, with an empty list.
    auto& list = cars[run.car];
    if (run.finished) list.push_back(&run);
  }
  return cars;
}

// The field is a callable that picks one number from a run; with no runs the result is 0.
template <class Field>
float MedianOf(const std::vector<const BalanceRun*>& runs, Field field) {
  std::vector<float> values;
  for (const BalanceRun* run : runs) values.push_back(float(field(*run)));
  return Median(std::move(values));
}

std::string Fixed(float value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// The chart's geometry, in SVG user units.
constexpr float kLabelWidth = 110;
constexpr float kPanelWidth = 400;
constexpr float kPanelGap = 40;
constexpr float kTop = 70;
constexpr float kRowHeight = 64;
constexpr float kDot = 4;

// The table's causes sit under their heading, past the "(medians)" note.
constexpr int kCauseIndent = 12;

// One chart column: left is where value 0 sits and max is the value at its right edge.
struct Panel {
  const char* title;
  const char* unit;
  float left;
  float max;

  // With left 110 and max 200, a value of 50 lands at 110 + 0.25 * 400 = 210. A max of 0 puts
  // everything on the left edge and avoids a division by zero.
  float X(float value) const { return left + (max > 0 ? value / max : 0) * kPanelWidth; }
};

// Draws the title and three grid lines, at zero, half and the full maximum, from above the first
// row down to bottom.
void SvgAxis(std::ostream& out, const Panel& p, float bottom) {
  out << "<text x=\"" << p.left << "\" y=\"" << kTop - 34 << "\" class=\"title\">" << p.title << "</text>\n";
  for (float f : {0.0f, 0.5f, 1.0f}) {
    float x = p.X(p.max * f);
    out << "<line x1=\"" << x << "\" y1=\"" << kTop - 12 << "\" x2=\"" << x << "\" y2=\"" << bottom
        << "\" class=\"grid\"/>\n";
    out << "<text x=\"" << x << "\" y=\"" << kTop - 16 << "\" class=\"tick\">" << Fixed(p.max * f, 0) << p.unit
        << "</text>\n";
  }
}

// Draws one car's row in one panel: a base line, a dot per run with its seed and value as a
// tooltip, and the median mark over the dots.
template <class Field>
void SvgStrip(std::ostream& out, const Panel& p, float middle, const std::vector<const BalanceRun*>& runs,
              Field field) {
  out << "<line x1=\"" << p.left << "\" y1=\"" << middle << "\" x2=\"" << p.left + kPanelWidth << "\" y2=\"" << middle
      << "\" class=\"base\"/>\n";
  for (size_t i = 0; i < runs.size(); ++i) {
    // A small fixed spread keeps equal values from hiding each other.
    float y = middle + (float(i % 5) - 2) * 3;
    out << "<circle cx=\"" << p.X(float(field(*runs[i]))) << "\" cy=\"" << y << "\" r=\"" << kDot << "\" class=\""
        << (runs[i]->ended == "died" ? "died" : "time") << "\"><title>seed " << runs[i]->seed << ": "
        << Fixed(float(field(*runs[i])), 1) << p.unit << "</title></circle>\n";
  }
  // Median gives 0 for no values, which would draw a false mark at the left edge.
  if (runs.empty()) return;
  float median = MedianOf(runs, field);
  float x = p.X(median);
  out << "<line x1=\"" << x << "\" y1=\"" << middle - 16 << "\" x2=\"" << x << "\" y2=\"" << middle + 16
      << "\" class=\"median\"/>\n";
  out << "<text x=\"" << x + 4 << "\" y=\"" << middle + 26 << "\" class=\"label\">median " << Fixed(median, 1) << p.unit
      << "</text>\n";
}

// A CSV cell: quoted, with its quotes doubled, when it holds a comma, a quote or a line break.
std::string CsvCell(const std::string& text) {
  if (text.find_first_of(",\"\n") == std::string::npos) return text;
  std::string quoted = "\"";
  // A cell holding a"b comes out as "a""b".
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

// Enough for text between tags, where the car names go. Quotes are left alone, so the result does
// not suit an attribute value.
std::string XmlText(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    if (c == '&') escaped += "&amp;";
    else if (c == '<') escaped += "&lt;";
    else if (c == '>') escaped += "&gt;";
    else escaped += c;
  }
  return escaped;
}

// "EnemyCar 3, Rock 1": what ended the car's runs that died, most frequent first, ties by name.
std::string DeathCauses(const std::vector<const BalanceRun*>& runs) {
  std::map<std::string, int> counts;
  for (const BalanceRun* run : runs) {
    if (run->ended == "died") ++counts[run->cause.empty() ? "unknown" : run->cause];
  }
  // The map hands over the causes in name order, and the stable sort by count keeps that order
  // among equals.
  std::vector<std::pair<std::string, int>> sorted(counts.begin(), counts.end());
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  std::string text;
  for (const auto& [cause, count] : sorted) text += (text.empty() ? "" : ", ") + cause + " " + std::to_string(count);
  return text.empty() ? "-" : text;
}

// The name of each car, by shop index.
std::map<int, std::string> Names(const std::vector<BalanceRun>& runs) {
  std::map<int, std::string> names;
  // emplace keeps the first name seen for a car. Every run is visited, so the keys are the same as
  // those of ByCar.
  for (const BalanceRun& run : runs) names.emplace(run.car, CarName(run));
  return names;
}

}  // namespace

std::string CarName(const BalanceRun& run) { return run.name.empty() ? "car " + std::to_string(run.car) : run.name; }

// Finds the last "run: " that begins a line, so the same words inside a log message are passed
// over. Returns false and leaves the run untouched when there is none. Otherwise it splits the
// line at spaces into key=value words, in any order; unknown keys are ignored, and a missing key
// or unreadable number leaves that field as it was, except that an unreadable enemies value
// becomes 0.
bool ReadRunLine(std::string_view output, BalanceRun& run) {
  size_t at = output.rfind("run: ");
  while (at != std::string_view::npos && at != 0 && output[at - 1] != '\n') at = output.rfind("run: ", at - 1);
  if (at == std::string_view::npos) return false;
  std::string_view line = output.substr(at + 5);
  line = line.substr(0, line.find('\n'));
  std::istringstream words{std::string(line)};
  for (std::string word; words >> word;) {
    size_t eq = word.find('=');
    if (eq == std::string::npos) continue;
    std::string_view key = std::string_view(word).substr(0, eq);
    std::string_view value = std::string_view(word).substr(eq + 1);
    // The time carries its unit, as in survived=63.5s, and ReadNumber would refuse it with the s.
    if (key == "survived" && value.ends_with('s')) value.remove_suffix(1);
    if (key == "car") ReadNumber(value, run.car);
    if (key == "seed") ReadNumber(value, run.seed);
    if (key == "survived") ReadNumber(value, run.survived);
    if (key == "score") ReadNumber(value, run.score);
    if (key == "coins") ReadNumber(value, run.coins);
    if (key == "ended") run.ended = value;
    if (key == "cause") run.cause = value;
    // Set only when the key is present, so a run that reports no count stays distinct from one
    // that met 0 enemies.
    if (key == "enemies") {
      int enemies = 0;
      ReadNumber(value, enemies);
      run.enemies = enemies;
    }
  }
  run.finished = true;
  return true;
}

// Takes the values by copy because nth_element reorders them. For 4, 1, 3, 2 it puts 3 at index 2
// with 1 and 2 before it in some order; the lower middle is the largest of those, so the median is
// (2 + 3) / 2 = 2.5.
float Median(std::vector<float> values) {
  if (values.empty()) return 0;
  size_t half = values.size() / 2;
  std::nth_element(values.begin(), values.begin() + half, values.end());
  float upper = values[half];
  if (values.size() % 2) return upper;
  float lower = *std::max_element(values.begin(), values.begin() + half);
  return (lower + upper) / 2;
}

void WriteBalanceCsv(std::ostream& out, const std::vector<BalanceRun>& runs) {
  out << "car,name,seed,survived,score,coins,enemies,ended,cause\n";
  for (const BalanceRun& r : runs) {
    out << r.car << ',' << CsvCell(CarName(r)) << ',' << r.seed << ',';
    if (r.finished) {
      out << Fixed(r.survived, 1) << ',' << r.score << ',' << r.coins;
    } else {
      // Two commas stand for three empty cells, which keeps the later columns in place:
      // 0,Taxi,3,,,,,failed (exit 1),
      out << ",,";
    }
    out << ',' << (r.enemies ? std::to_string(*r.enemies) : "") << ',' << CsvCell(r.ended) << ',' << CsvCell(r.cause)
        << '\n';
  }
}

// Lays the cars out as rows in shop order, with a survival panel and a score panel side by side.
// The height follows from the number of cars.
void WriteBalanceSvg(std::ostream& out, const std::vector<BalanceRun>& runs) {
  auto cars = ByCar(runs);
  auto names = Names(runs);
  // One maximum per panel for all cars, so dots in different rows can be compared by eye.
  float maxSurvived = 0, maxScore = 0;
  for (const BalanceRun& r : runs) {
    if (!r.finished) continue;
    maxSurvived = std::max(maxSurvived, r.survived);
    maxScore = std::max(maxScore, float(r.score));
  }
  Panel survival{"survival time", " s", kLabelWidth, maxSurvived};
  // Starts at 110 + 400 + 40 = 550, which makes the whole chart 550 + 400 + 30 = 980 wide.
  Panel score{"score", "", kLabelWidth + kPanelWidth + kPanelGap, maxScore};
  float width = score.left + kPanelWidth + 30;
  float bottom = kTop + kRowHeight * float(cars.size());
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << bottom + 40
      << "\" font-family=\"sans-serif\">\n"
      << "<style>.title{font-size:15px;font-weight:bold}.tick{font-size:11px;fill:#444;text-anchor:middle}"
         ".label{font-size:11px;fill:#444}"
         ".car{font-size:14px}.grid{stroke:#ddd}.base{stroke:#999}.median{stroke:#222;stroke-width:2}"
         ".died{fill:#d9534f;fill-opacity:0.7}.time{fill:#337ab7;fill-opacity:0.7}</style>\n"
      << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  SvgAxis(out, survival, bottom);
  SvgAxis(out, score, bottom);
  // The first row's base line is at 70 + 32 - 6 = 96, a little above the row's centre to leave
  // room for the median label 26 below it.
  float middle = kTop + kRowHeight / 2 - 6;
  for (const auto& [car, list] : cars) {
    out << "<text x=\"10\" y=\"" << middle + 5 << "\" class=\"car\">" << XmlText(names[car]) << "</text>\n";
    out << "<text x=\"10\" y=\"" << middle + 20 << "\" class=\"label\">" << list.size() << " runs</text>\n";
    SvgStrip(out, survival, middle, list, [](const BalanceRun& r) { return r.survived; });
    SvgStrip(out, score, middle, list, [](const BalanceRun& r) { return r.score; });
    middle += kRowHeight;
  }
  out << "<circle cx=\"" << kLabelWidth << "\" cy=\"" << bottom + 20 << "\" r=\"" << kDot << "\" class=\"died\"/>"
      << "<text x=\"" << kLabelWidth + 8 << "\" y=\"" << bottom + 24 << "\" class=\"label\">died</text>\n"
      << "<circle cx=\"" << kLabelWidth + 60 << "\" cy=\"" << bottom + 20 << "\" r=\"" << kDot << "\" class=\"time\"/>"
      << "<text x=\"" << kLabelWidth + 68 << "\" y=\"" << bottom + 24 << "\" class=\"label\">out of time</text>\n"
      << "</svg>\n";
}

// Builds a header and one row per car. The failed column is the planned runs minus the finished
// ones, so every planned run must be in the list, finished or not.
std::string BalanceTable(const std::vector<BalanceRun>& runs) {
  std::map<int, int> planned, died;
  for (const BalanceRun& r : runs) {
    ++planned[r.car];
    died[r.car] += r.finished && r.ended == "died";
  }
  auto names = Names(runs);
  // Never narrower than the heading "car"; longer names widen the column in the header and the
  // rows alike.
  int width = 3;
  for (const auto& [car, name] : names) width = std::max(width, int(name.size()));
  char header[160];
  std::snprintf(header, sizeof header,
                "%-*s  runs  died  failed  survived s  score  coins  enemies   (medians)  causes of death\n", width,
                "car");
  std::string table = header;
  for (const auto& [car, list] : ByCar(runs)) {
    // Shows "-" when no finished run of the car gave a count. If only some did, the others enter
    // the median as 0.
    bool counted = std::any_of(list.begin(), list.end(), [](const BalanceRun* r) { return r->enemies.has_value(); });
    char row[160];
    // The text from Fixed is a temporary, but it lives until this whole call ends, so its c_str()
    // is still valid when it is printed.
    std::snprintf(
        row, sizeof row, "%-*s  %4d  %4d  %6d  %10.1f  %5.0f  %5.0f  %7s  ", width, names[car].c_str(), planned[car],
        died[car],
        planned[car] - int(list.size()), MedianOf(list, [](const BalanceRun& r) { return r.survived; }),
        MedianOf(list, [](const BalanceRun& r) { return r.score; }),
        MedianOf(list, [](const BalanceRun& r) { return r.coins; }),
        counted ? Fixed(MedianOf(list, [](const BalanceRun& r) { return r.enemies.value_or(0); }), 1).c_str() : "-");
    // The causes are appended outside the fixed buffer, so a long list is not cut. The row's two
    // closing spaces and the indent of 12 match the 14 columns that "(medians)" and its spacing
    // take in the header.
    table += row + std::string(kCauseIndent, ' ') + DeathCauses(list) + "\n";
  }
  return table;
}

}  // namespace platform::app
