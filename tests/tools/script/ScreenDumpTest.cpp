// The screen dump reads texts that came from outside (a downloaded policy) and writes them as JSON,
// whatever bytes they hold.
#include "support/EngineTest.h"

#include "tools/script/ScreenDump.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

#include <nlohmann/json.hpp>

using namespace platform;
using velkaro_test::EngineTest;

namespace {

class ScreenDumpTest : public EngineTest {};

TEST_F(ScreenDumpTest, BadUtf8InATextIsReplacedNotThrown) {
  SceneObject& canvas = world().Create("Canvas");
  canvas.Add<ui::Canvas>();
  SceneObject& body = world().Create("Body", &canvas);
  body.Add<ui::UiRect>();
  body.Add<ui::UiText>().text = "caf\xc3 \xff\xfe ok";  // a cut sequence and two bytes UTF-8 never uses

  std::string line;
  ASSERT_NO_THROW(line = script::DumpLine(engine(), {}));
  const nlohmann::json dump = nlohmann::json::parse(line);
  const nlohmann::json& widget = dump["canvases"][0]["widgets"][0];
  EXPECT_EQ(widget["path"], "Canvas/Body");
  EXPECT_EQ(widget["text"], "caf\xef\xbf\xbd \xef\xbf\xbd\xef\xbf\xbd ok");
}

}  // namespace
