#include "game/boards/BoardsScreen.h"

#include "game/boards/OnlineRun.h"
#include "engine/core/TypeRegistry.h"
#include "engine/kits/Kits.h"
#include "engine/ui/UiFocus.h"

namespace Velkaro {
namespace {

void Say(const platform::Ref<platform::ui::UiText>& text, std::string value) {
  if (auto* shown = text.get()) shown->SetText(std::move(value));
}

std::string PeriodName(const std::string& period) {
  if (period == "daily") return "TODAY";
  if (period == "weekly") return "THIS WEEK";
  return "ALL TIME";
}

}  // namespace

void BoardsScreen::OnEnabled() {
  if (auto* focus = platform::ui::UiFocus::Current(); focus && firstSelected) focus->Select(firstSelected);
  Read();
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
  query_.car = query_.car + 1 >= int(carNames.size()) ? -1 : query_.car + 1;
  Read();
}

std::string BoardsScreen::CarName(int car) const {
  if (car >= 0 && car < int(carNames.size())) return carNames[size_t(car)];
  return car < 0 ? "ALL CARS" : "CAR " + std::to_string(car + 1);
}

void BoardsScreen::Read() {
  query_.limit = lines;
  Say(titleText, PeriodName(query_.period) + " - " + CarName(query_.car));
  Say(carText, CarName(query_.car));
  Say(namesText, "");
  Say(scoresText, "");
  Say(playerText, "");
  BoardsClient client(BoardsClient::ConfiguredServer(), *platform::kits::Kits().device, BoardsDataFolder());
  if (!client.online()) {
    Say(statusText, "Boards are off: no server address is set.");
    return;
  }
  Say(statusText, "Loading...");
  const int asked = ++asked_;
  platform::Ref<BoardsScreen> self(this);
  client.ReadBoard(query_, [self, asked](std::optional<BoardPage> page) {
    if (BoardsScreen* screen = self.get(); screen && screen->asked_ == asked) screen->Show(page);
  });
}

void BoardsScreen::Show(const std::optional<BoardPage>& page) {
  if (!page) {
    Say(statusText, "The boards cannot be reached. Try again later.");
    return;
  }
  std::string names, scores;
  for (const BoardEntry& entry : page->entries) {
    names += std::to_string(entry.rank) + ".  " + entry.name;
    if (query_.car < 0) names += "  (" + CarName(entry.car) + ")";
    names += "\n";
    scores += std::to_string(entry.score) + "\n";
  }
  Say(namesText, names);
  Say(scoresText, scores);
  Say(statusText, page->entries.empty() ? "No runs on this board yet. Be the first!" : "");
  Say(playerText, page->player ? "YOUR BEST: #" + std::to_string(page->player->rank) + "  with " +
                                     std::to_string(page->player->score)
                               : "YOUR BEST: no run on this board yet");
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
      .Field("lines", &BoardsScreen::lines)
      .Op("ShowToday", &BoardsScreen::ShowToday)
      .Op("ShowWeek", &BoardsScreen::ShowWeek)
      .Op("ShowAllTime", &BoardsScreen::ShowAllTime)
      .Op("NextCar", &BoardsScreen::NextCar);
}

}  // namespace Velkaro
