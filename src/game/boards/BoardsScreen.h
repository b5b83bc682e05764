#pragma once
// The BOARDS screen of the main menu: the best 20 of today, this week or all time, of all cars or one,
// and the player's own best and rank. It reads the board each time the player picks one; with no server
// address set it says so and asks for nothing. A late answer for a board no longer picked is dropped.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiText.h"
#include "game/boards/BoardsClient.h"

#include <string>
#include <vector>

namespace Velkaro {

class BoardsScreen : public platform::Component {
public:
  /// Ranks and names, one line each.
  platform::Ref<platform::ui::UiText> namesText;
  /// Scores, on the same lines.
  platform::Ref<platform::ui::UiText> scoresText;
  /// Which board is shown ("TODAY - ALL CARS").
  platform::Ref<platform::ui::UiText> titleText;
  /// The player's own best and rank on that board.
  platform::Ref<platform::ui::UiText> playerText;
  /// Loading, offline, empty.
  platform::Ref<platform::ui::UiText> statusText;
  /// The car button's label: "ALL CARS" or the car's name.
  platform::Ref<platform::ui::UiText> carText;
  /// The shop's car names by index, as boards name cars by index.
  std::vector<std::string> carNames;
  /// Focused when the screen opens, for keys and gamepads.
  platform::ObjectRef firstSelected;
  /// Focused again when the screen is left (the menu's button that opened it).
  platform::ObjectRef returnFocus;
  /// Lines shown.
  int lines = 20;

  void OnEnabled() override;
  void OnDisabled() override;

  void ShowToday();
  void ShowWeek();
  void ShowAllTime();
  /// All cars, then each car in shop order, then all cars again.
  void NextCar();

  static void Register();

private:
  void Read();
  void Show(const std::optional<BoardPage>& page);
  /// Fills "{name}" of `text` with the name of car `car` (-1: all cars).
  void AddCarName(platform::LocalText& text, const std::string& name, int car) const;

  BoardQuery query_;
  int asked_ = 0;  // the number of the latest request: only its answer is shown
};

}  // namespace Velkaro
