/*
 * Turns the player's choice of period and car into a board request and writes the answer into the
 * screen's texts. Opening the screen and each choice change at most one field of the shared query
 * and then start a read, which relabels the screen, empties the old results and asks the client.
 * The answer comes back through a callback that checks a request number before the lines are
 * written. Texts are handed over as keys or patterns with named values, not as finished strings.
 */
#include "game/boards/BoardsScreen.h"

#include "game/boards/OnlineRun.h"
#include "engine/core/TypeRegistry.h"
#include "engine/kits/Kits.h"
#include "engine/ui/UiFocus.h"

namespace Velkaro {
namespace {

void Say(const platform::Ref<platform::ui::UiText>& text, platform::LocalText value) {
  if (auto* shown = text.get()) shown->SetLocalText(std::move(value));
}

void Say(const platform::Ref<platform::ui::UiText>& text, const char* key) { Say(text, platform::LocalText::Key(key)); }

void Clear(const platform::Ref<platform::ui::UiText>& text) {
  if (auto* shown = text.get()) shown->SetText("");
}

// A period other than "daily" or "weekly" gets the all-time text, in step with the query's default
// of "all".
const char* PeriodKey(const std::string& period) {
  if (period == "daily") return "boards.today";
  if (period == "weekly") return "boards.week";
  return "boards.allTime";
}

}  // namespace

void BoardsScreen::OnEnabled() {
  if (auto* focus = platform::ui::UiFocus::Current(); focus && firstSelected) focus->Select(firstSelected);
  Read();
}

void BoardsScreen::OnDisabled() {
  if (auto* focus = platform::ui::UiFocus::Current(); focus && returnFocus) focus->Select(returnFocus);
}

void BoardsScreen::ShowToday() {
  query_.period = "daily";
  Read();
}

void BoardsScreen::ShowWeek() {
  query_.period = "weekly";
  Read();
}

void BoardsScreen::ShowAllTime() {
  query_.period = "all";
  Read();
}

void BoardsScreen::NextCar() {
  // With three names the car goes -1, 0, 1, 2, -1; with no names it stays at -1, since 0 >= 0
  // already wraps.
  query_.car = query_.car + 1 >= int(carNames.size()) ? -1 : query_.car + 1;
  Read();
}

// The shop's names are the cars' own and stay as they are; the rest are texts by key.
void BoardsScreen::AddCarName(platform::LocalText& text, const std::string& name, int car) const {
  if (car >= 0 && car < int(carNames.size())) {
    text.With(name, carNames[size_t(car)]);
  } else if (car < 0) {
    text.WithText(name, "boards.allCars");
  } else {
    // An entry's car index comes from the server and may lie past the names set here: with five
    // names, index 7 reads as car number 8.
    text.WithText(name, platform::LocalText::Key("boards.car").WithInteger("number", car + 1));
  }
}

void BoardsScreen::Read() {
  query_.limit = lines;
  platform::LocalText title = platform::LocalText::Key("boards.title").WithText("period", PeriodKey(query_.period));
  AddCarName(title, "car", query_.car);
  Say(titleText, std::move(title));
  platform::LocalText car = platform::LocalText::Pattern("{car}");
  AddCarName(car, "car", query_.car);
  Say(carText, std::move(car));
  // Emptied before the server check, so that neither "off" nor "unreachable" stands beside the
  // lines of the board picked before.
  Clear(namesText);
  Clear(scoresText);
  Clear(playerText);
  // Built anew for each read, so a server address changed in the preferences counts from the next
  // read on.
  BoardsClient client(BoardsClient::ConfiguredServer(), *platform::kits::Kits().device, BoardsDataFolder());
  if (!client.online()) {
    Say(statusText, "boards.off");
    return;
  }
  Say(statusText, "boards.loading");
  const int asked = ++asked_;
  // The callback holds a Ref and not `this`, because the screen may be gone when the answer comes;
  // get() is then null and the answer is dropped.
  platform::Ref<BoardsScreen> self(this);
  client.ReadBoard(query_, [self, asked](std::optional<BoardPage> page) {
    // If request 1 is still out when the player picks again, asked_ becomes 2 and the answer
    // carrying 1 is ignored, even if it arrives last.
    if (BoardsScreen* screen = self.get(); screen && screen->asked_ == asked) screen->Show(page);
  });
}

void BoardsScreen::Show(const std::optional<BoardPage>& page) {
  if (!page) {
    Say(statusText, "boards.unreachable");
    return;
  }
  // One line a run; each value has a name of its own line, so a change of language writes them again.
  platform::LocalText names = platform::LocalText::Pattern("");
  platform::LocalText scores = platform::LocalText::Pattern("");
  for (size_t i = 0; i < page->entries.size(); ++i) {
    const BoardEntry& entry = page->entries[i];
    const std::string line = std::to_string(i);
    // The first entry of an all-cars board adds "{rank0}.  {name0}  ({car0})" and a line break;
    // the index keeps its values apart from those of the next line.
    names.pattern += "{rank" + line + "}.  {name" + line + "}";
    names.WithInteger("rank" + line, entry.rank).With("name" + line, entry.name);
    if (query_.car < 0) {
      names.pattern += "  ({car" + line + "})";
      AddCarName(names, "car" + line, entry.car);
    }
    names.pattern += "\n";
    // One line break per entry here and in the names, so both texts keep the same number of lines
    // and each score stays level with its name.
    scores.pattern += "{score" + line + "}\n";
    scores.WithInteger("score" + line, entry.score);
  }
  Say(namesText, std::move(names));
  Say(scoresText, std::move(scores));
  if (page->entries.empty()) {
    Say(statusText, "boards.empty");
  } else {
    Clear(statusText);
  }
  // Independent of the entries: the player's best can rank below the last line shown.
  if (page->player) {
    Say(playerText, platform::LocalText::Key("boards.playerBest")
                        .WithInteger("rank", page->player->rank)
                        .WithInteger("score", page->player->score));
  } else {
    Say(playerText, "boards.playerNone");
  }
}

void BoardsScreen::Register() {
  platform::types()
      .Add<BoardsScreen>("BoardsScreen")
      .Field("namesText", &BoardsScreen::namesText)
      .Field("scoresText", &BoardsScreen::scoresText)
      .Field("titleText", &BoardsScreen::titleText)
      .Field("playerText", &BoardsScreen::playerText)
      .Field("statusText", &BoardsScreen::statusText)
      .Field("carText", &BoardsScreen::carText)
      .Field("carNames", &BoardsScreen::carNames)
      .Field("firstSelected", &BoardsScreen::firstSelected)
      .Field("returnFocus", &BoardsScreen::returnFocus)
      .Field("lines", &BoardsScreen::lines)
      .Op("ShowToday", &BoardsScreen::ShowToday)
      .Op("ShowWeek", &BoardsScreen::ShowWeek)
      .Op("ShowAllTime", &BoardsScreen::ShowAllTime)
      .Op("NextCar", &BoardsScreen::NextCar);
}

}  // namespace Velkaro
