// The render system keeps the renderer in step with the scene: what appears, moves, hides, leaves or
// changes its look, and the camera and light.
#include "SceneRenderTest.h"

#include "engine/anim/Animation.h"
#include "engine/render/scene/CameraComponent.h"

#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

using namespace platform;
using namespace platform::render;
using render_scene_test::PositionOf;

namespace {

// Changes a world, runs frames, and compares what the renderer was given with what the scene
// should show. Draw finds the recorded draw of a material, and optionally of a mesh, while Drawn
// gives how many items it holds. The counters from sync() and LastFrame() describe the latest
// frame, so a test that reads them runs one frame between the change and the check. Instances and
// draws are separate matters: a hidden object keeps its instance but is missing from the draws.
// Some tests build a further render system on the same world to check its start and its end.
class RenderSystemTest : public render_scene_test::SceneRenderTest {};

// Compares axis by axis with a tolerance of 0.0001, since positions read back from composed
// matrices carry rounding.
bool Near(Vec3 a, Vec3 b) { return glm::all(glm::lessThan(glm::abs(a - b), Vec3(1e-4f))); }

TEST_F(RenderSystemTest, SceneFileMeshesBecomeInstancesAtTheirWorldTransforms) {
  ASSERT_TRUE(engine().scenes().LoadNow("Boxes"));
  Frames(1);
  ASSERT_TRUE(Draw("Grey", "Plane"));
  const DrawRecord* boxes = Draw("Red", "Box");
  ASSERT_TRUE(boxes);
  ASSERT_EQ(boxes->instances.size(), 3u) << "three boxes share one material: one batch; the inactive sphere is not drawn";
  EXPECT_FALSE(Draw("Red", "Sphere"));

  std::vector<Vec3> positions;
  for (const InstanceData& instance : boxes->instances) positions.push_back(PositionOf(instance.model));
  // "Held" sits 1 unit along its parent's x axis, which the parent's 90° yaw turns to -z, scaled by 2.
  for (Vec3 expected : {Vec3(-3, 0.5f, 4), Vec3(3, 0.5f, 4), Vec3(0, 0, 8)}) {
    // The order of instances within a batch is not part of the check, so each expected place is
    // searched for.
    EXPECT_TRUE(std::ranges::any_of(positions, [&](Vec3 p) { return Near(p, expected); }))
        << "a box at " << expected.x << ", " << expected.y << ", " << expected.z;
  }
  const auto held = std::ranges::find_if(boxes->instances, [](const InstanceData& i) { return Near(PositionOf(i.model), {0, 0, 8}); });
  ASSERT_NE(held, boxes->instances.end());
  // Column 0 of the model matrix is where the object's x axis ends up, so its length is the scale
  // along x.
  EXPECT_NEAR(glm::length(Vec3(held->model[0])), 2.0f, 1e-4f) << "the parent's scale reaches the child";

  auto* renderer = world().FindPath("Left")->Get<MeshRenderer>();
  EXPECT_EQ(renderer->instances.size(), 1u) << "the component names the instance that draws it";
}

TEST_F(RenderSystemTest, ARenderSystemMadeAfterTheLoadPicksUpWhatIsRunning) {
  // The fixture's presenter goes before the load, so the one made below gets no notice of objects
  // appearing and has to find those already running.
  presenter_.reset();
  ASSERT_TRUE(engine().scenes().LoadNow("Boxes"));
  auto backend = std::make_unique<HeadlessBackend>(glm::ivec2{320, 200});
  // The backend is about to be moved into the renderer; this plain pointer keeps its draws
  // readable while the presenter lives.
  HeadlessBackend* late = backend.get();
  app::ScenePresenter presenter(engine(), std::make_unique<Renderer>(std::move(backend)), VELKARO_ASSETS_DIR);
  Frames(1);
  EXPECT_EQ(presenter.renderer().InstanceCount(), 4u) << "ground and three boxes; the inactive sphere waits";
  EXPECT_EQ(late->Draws().size(), 2u);
}

TEST_F(RenderSystemTest, MovingOneObjectRewritesOnlyItsInstance) {
  std::vector<MeshRenderer*> boxes;
  for (int i = 0; i < 50; ++i) boxes.push_back(&AddMesh("box" + std::to_string(i), {float(i), 0, 0}));
  // The first frame uploads the new boxes; the second is the still one whose counters are read.
  Frames(2);
  EXPECT_EQ(renderer().LastFrame().instanceWrites, 0) << "a still scene uploads nothing";

  boxes[17]->transform().SetPosition({17, 5, 0});
  Frames(1);
  EXPECT_EQ(sync().transformUpdates, 1);
  EXPECT_EQ(renderer().LastFrame().instanceWrites, 1);
  // The upload is the size of one instance, although the batch holds fifty.
  EXPECT_EQ(renderer().LastFrame().instanceBytesUploaded, sizeof(InstanceData));
  const DrawRecord* drawn = Draw("Red");
  ASSERT_TRUE(drawn);
  EXPECT_EQ(std::ranges::count_if(drawn->instances, [](const InstanceData& i) { return Near(PositionOf(i.model), {17, 5, 0}); }), 1);

  // A parent's move reaches its children's instances too.
  MeshRenderer& child = AddMesh("child", {0, 0, 0});
  // With false the child keeps its local position of (0, 0, 0) and so lands on its parent at (3,
  // 0, 0), which the count of two below relies on.
  child.object().SetParent(&boxes[3]->object(), false);
  // This frame takes in the change of parent, so the counters of the next one show the move alone.
  Frames(1);
  boxes[3]->transform().Translate({0, 0, 2}, Space::World);
  Frames(1);
  // One update for the parent and one for the child.
  EXPECT_EQ(sync().transformUpdates, 2);
  drawn = Draw("Red");
  EXPECT_EQ(std::ranges::count_if(drawn->instances, [](const InstanceData& i) { return Near(PositionOf(i.model), {3, 0, 2}); }), 2)
      << "the parent and its child, both at the parent's new place";
}

TEST_F(RenderSystemTest, DrawingFollowsActiveInHierarchyAndLeavesWithTheObject) {
  MeshRenderer& parent = AddMesh("parent", {0, 0, 0});
  MeshRenderer& child = AddMesh("child", {1, 0, 0});
  child.object().SetParent(&parent.object());
  MeshRenderer& other = AddMesh("other", {2, 0, 0});
  Frames(1);
  ASSERT_EQ(Drawn("Red"), 3u);

  // The steps run in order on one scene and each starts from what the last one left. In the
  // fourth, `other` is still disabled from the third, so deactivating the child leaves just the
  // parent: 1 drawn.
  struct Step {
    const char* what;
    std::function<void()> change;
    size_t drawn;
  };
  const Step steps[] = {
      {"parent deactivated: it and its child", [&] { parent.object().SetActive(false); }, 1},
      {"parent active again", [&] { parent.object().SetActive(true); }, 3},
      {"one component disabled", [&] { other.SetEnabled(false); }, 2},
      {"child deactivated alone", [&] { child.object().SetActive(false); }, 1},
      {"everything back", [&] {
         other.SetEnabled(true);
         child.object().SetActive(true);
       }, 3},
  };
  for (const Step& step : steps) {
    step.change();
    Frames(1);
    EXPECT_EQ(Drawn("Red"), step.drawn) << step.what;
    EXPECT_EQ(renderer().InstanceCount(), 3u) << step.what << ": hidden drawings are kept for reuse";
  }

  world().Destroy(parent.object());
  Frames(1);
  EXPECT_EQ(Drawn("Red"), 3u) << "an object leaves at the end of the frame it is destroyed in";
  // The draws were recorded before the removal and still show 3, while the instance count is read
  // after it. Parent and child are gone and `other` remains.
  EXPECT_EQ(renderer().InstanceCount(), 1u) << "the destroyed parent took its child's instance along";
  Frames(1);
  EXPECT_EQ(Drawn("Red"), 1u);

  // Hidden, then destroyed: the instance goes too.
  other.object().SetActive(false);
  Frames(1);
  world().Destroy(other.object());
  // One frame is enough here, because the instance count already reflects the removal at the
  // frame's end.
  Frames(1);
  EXPECT_EQ(renderer().InstanceCount(), 0u);
}

TEST_F(RenderSystemTest, AnEditableMaterialSplitsOnlyItsObjectOffTheBatch) {
  MeshRenderer& a = AddMesh("a", {0, 0, 0});
  AddMesh("b", {1, 0, 0});
  AddMesh("c", {2, 0, 0});
  Frames(1);
  ASSERT_EQ(Drawn("Red"), 3u);
  ASSERT_EQ(renderer().BatchCount(), 1u);

  // The first call gives this renderer its own copy, which is drawn under the name "Red copy"; the
  // next frame rebinds the instance to it.
  a.EditableMaterial()->SetColor(kEmissionProperty, {1, 1, 1, 1});
  Frames(1);
  EXPECT_EQ(sync().rebinds, 1);
  EXPECT_EQ(Drawn("Red"), 2u) << "the others keep the shared material";
  EXPECT_EQ(Drawn("Red copy"), 1u);
  EXPECT_EQ(AssetRef<Material>("Red")->GetColor(kEmissionProperty), render::Color(0, 0, 0, 1)) << "the shared material is untouched";

  a.EditableMaterial()->SetColor(kColorProperty, {0, 1, 0, 1});
  Frames(1);
  EXPECT_EQ(sync().rebinds, 0) << "a second change reuses the renderer's own copy";

  a.mesh = "sphere";
  // Assigning the mesh field is not enough by itself: this call is what has the renderer's mesh
  // and materials looked at again.
  a.MarkMaterialsChanged();
  Frames(1);
  EXPECT_TRUE(Draw("Red copy", "Sphere")) << "a mesh change is picked up on request";
  // Still three, so the sphere replaced the box's instance and was not added beside it.
  EXPECT_EQ(renderer().InstanceCount(), 3u);
}

TEST_F(RenderSystemTest, FieldsSetRightAfterAddingAreWhatIsDrawn) {
  AddMesh("ball", {0, 2, 0}, "sphere", "Grey");
  AddMesh("nameless", {0, 0, 0}, "box", "NoSuchMaterial");
  SceneObject& bare = world().Create("bare");
  bare.Add<MeshRenderer>();
  Frames(1);
  EXPECT_EQ(Drawn("Grey"), 1u);
  EXPECT_TRUE(Draw("Grey", "Sphere"));
  // The two are "nameless", whose material cannot be found, and "bare", on which no field was set.
  EXPECT_EQ(Drawn("Default"), 2u) << "a renderer without a usable material draws in the default one";
  EXPECT_EQ(log_.Count("NoSuchMaterial"), 1) << "the missing material is reported once";
}

TEST_F(RenderSystemTest, AnUnknownMeshIsLoggedOnceAndNotDrawn) {
  MeshRenderer& odd = AddMesh("odd", {0, 0, 0}, "teapot");
  // Several frames, so that a message repeated per frame would show up in the count.
  Frames(3);
  EXPECT_EQ(renderer().InstanceCount(), 0u);
  EXPECT_EQ(log_.Count("mesh `teapot` is unknown"), 1);
  EXPECT_TRUE(log_.Contains("object odd"));
  odd.mesh = "cylinder";
  // An unknown mesh does not shut the renderer out for good: a known name and this call bring it
  // back.
  odd.MarkMaterialsChanged();
  Frames(1);
  EXPECT_TRUE(Draw("Red", "Cylinder"));
}

TEST_F(RenderSystemTest, TextMeshesFollowTheirFields) {
  SceneObject& label = world().Create("label");
  auto& text = label.Add<TextMesh>();
  text.text = "42";
  Frames(1);
  const size_t twoGlyphs = renderer().InstanceCount();
  EXPECT_EQ(twoGlyphs, 2u);

  // A plain assignment with no call to mark it: text fields are compared by the render system
  // itself, unlike a mesh renderer's mesh.
  text.color = {1, 0, 0, 1};
  Frames(1);
  EXPECT_EQ(sync().fieldUpdates, 1);
  // The label is the one thing in the world that draws, so the first record is its glyphs; the
  // check for empty guards front().
  const DrawRecord* glyphs = backend_->Draws().empty() ? nullptr : &backend_->Draws().front();
  ASSERT_TRUE(glyphs);
  EXPECT_EQ(glyphs->instances.front().tint, glm::vec4(1, 0, 0, 1));

  Frames(1);
  EXPECT_EQ(sync().fieldUpdates, 0) << "unchanged text costs nothing";

  text.text = "1234";
  Frames(1);
  // One instance per character, so going from two to four characters adds two.
  EXPECT_EQ(renderer().InstanceCount(), 4u);

  label.SetActive(false);
  Frames(1);
  EXPECT_TRUE(backend_->Draws().empty());
  world().Destroy(label);
  Frames(1);
  EXPECT_EQ(renderer().InstanceCount(), 0u);
}

TEST_F(RenderSystemTest, SpritesAreTintedQuadsOfTheirSize) {
  SceneObject& sign = world().Create("sign");
  sign.transform().SetPosition({0, 3, 0});
  auto& sprite = sign.Add<SpriteRenderer>();
  sprite.size = {2, 3};
  sprite.color = {0, 0, 1, 0.5f};
  Frames(1);
  const DrawRecord* quad = Draw("Sprite", "Quad");
  ASSERT_TRUE(quad);
  ASSERT_EQ(quad->instances.size(), 1u);
  // The lengths of the first two columns are the quad's width and height, here 2 and 3, because
  // the sprite's size is multiplied into its matrix.
  EXPECT_NEAR(glm::length(Vec3(quad->instances[0].model[0])), 2.0f, 1e-5f);
  EXPECT_NEAR(glm::length(Vec3(quad->instances[0].model[1])), 3.0f, 1e-5f);
  EXPECT_EQ(quad->instances[0].tint, glm::vec4(0, 0, 1, 0.5f));

  sprite.color = {1, 1, 0, 1};
  // The object's own transform knows nothing of the 2 by 3 size, so an update that copied it alone
  // would shrink the quad to a unit square.
  sign.transform().SetPosition({0, 4, 0});
  Frames(1);
  quad = Draw("Sprite");
  ASSERT_TRUE(quad);
  EXPECT_EQ(quad->instances[0].tint, glm::vec4(1, 1, 0, 1));
  EXPECT_TRUE(Near(PositionOf(quad->instances[0].model), {0, 4, 0})) << "a move keeps the sprite's size";
  EXPECT_NEAR(glm::length(Vec3(quad->instances[0].model[1])), 3.0f, 1e-5f);
}

TEST_F(RenderSystemTest, TheMainCameraAndTheFirstRunningLightAreUsed) {
  SceneObject& spare = world().Create("Spare");
  // Made before the tagged camera, so picking simply the first camera would fail the checks below.
  spare.Add<CameraComponent>();
  SceneObject& eye = world().Create("Eye");
  eye.SetTag("MainCamera");
  eye.transform().SetPosition({1, 2, 3});
  eye.transform().SetEulerAngles({10, 20, 0});
  auto& camera = eye.Add<CameraComponent>();
  camera.fieldOfView = 45;
  camera.clearColor = {0.1f, 0.2f, 0.3f, 1};
  SceneObject& off = world().Create("OffLight");
  // Comes before the sun for the same reason: the first light has to be skipped because it is
  // disabled.
  off.Add<LightComponent>().SetEnabled(false);
  SceneObject& sun = world().Create("Sun");
  sun.transform().SetEulerAngles({90, 0, 0});
  sun.Add<LightComponent>().intensity = 0.5f;
  Frames(1);

  const Camera& used = renderer().GetCamera();
  EXPECT_TRUE(Near(used.position, {1, 2, 3}));
  EXPECT_FLOAT_EQ(used.verticalFovDegrees, 45);
  EXPECT_EQ(used.clearColor, glm::vec4(0.1f, 0.2f, 0.3f, 1));
  // A quaternion and its negative describe the same rotation, so the dot product may be 1 or -1
  // and its absolute value is compared.
  EXPECT_NEAR(std::abs(glm::dot(used.rotation, eye.transform().rotation())), 1.0f, 1e-5f);
  EXPECT_FLOAT_EQ(renderer().GetLighting().intensity, 0.5f) << "the disabled light is passed over";
  // A light shines along its object's +z axis, which a pitch of 90° turns to -y.
  EXPECT_TRUE(Near(glm::normalize(renderer().GetLighting().direction), {0, -1, 0})) << "a light pitched 90° shines down";

  // The spare camera gets a place of its own, so the position alone tells which camera is in use.
  spare.transform().SetPosition({9, 9, 9});
  eye.SetActive(false);
  sun.SetActive(false);
  Frames(1);
  EXPECT_TRUE(Near(renderer().GetCamera().position, {9, 9, 9})) << "without the tagged camera, the other one";
  EXPECT_FLOAT_EQ(renderer().GetLighting().intensity, Lighting{}.intensity) << "without a light, the default one";
}

TEST_F(RenderSystemTest, EveryLiveParticleIsOneTintedQuad) {
  SceneObject& eye = world().Create("eye");
  eye.SetTag("MainCamera");
  eye.Add<CameraComponent>();
  eye.transform().SetEulerAngles({20, 35, 0});
  SceneObject& sparks = world().Create("sparks");
  auto& emitter = sparks.Add<anim::ParticleEmitter>();
  emitter.burst = 6;
  emitter.lifetime = 0.5f;
  emitter.SetColorOverLifetime({{{0, {1, 0, 0, 1}}, {1, {0, 0, 1, 1}}}, {{0, 1}, {1, 0}}});
  Frames(1);
  const DrawRecord* quads = Draw("Billboard");
  ASSERT_TRUE(quads);
  ASSERT_EQ(quads->particles.size(), 6u);
  const anim::Particle& first = emitter.particles().front();
  const ParticleQuad& quad = quads->particles.front();
  EXPECT_EQ(quad.tint, ToRender(emitter.ColorOf(first))) << "the gradient's colour at the particle's age";
  EXPECT_EQ(quad.position, first.position);
  EXPECT_EQ(quad.size, first.size);
  const glm::mat4 facing = glm::mat4_cast(renderer().GetCamera().rotation);
  // Read from the right, a unit quad is scaled to the particle's size, turned to the camera's
  // rotation and then moved to the particle's position. Another order would scale or rotate the
  // position too.
  EXPECT_EQ(ParticleModel(backend().View().facing, quad),
            glm::scale(glm::translate(glm::mat4(1.0f), first.position) * facing, glm::vec3(first.size)))
      << "a quad faces the camera, at the particle's place and size";

  emitter.Emit(2);
  Frames(1);
  // The first six are still within their half second of life, so the two new ones make eight.
  EXPECT_EQ(Drawn("Billboard"), 8u);
  // Long enough for both bursts to outlive their 0.5 s lifetime.
  Frames(40);
  EXPECT_EQ(Drawn("Billboard"), 0u) << "dead particles leave";
  EXPECT_EQ(renderer().InstanceCount(), 0u);

  emitter.Emit(3);
  Frames(1);
  EXPECT_EQ(Drawn("Billboard"), 3u);
  sparks.SetActive(false);
  Frames(1);
  EXPECT_EQ(renderer().InstanceCount(), 0u) << "an inactive emitter shows nothing";
}

TEST_F(RenderSystemTest, ColourCurvesOfAClipReachTheObjectsOwnMaterial) {
  MeshRenderer& flashing = AddMesh("flashing", {0, 0, 0});
  AddMesh("plain", {1, 0, 0});
  Frames(1);
  anim::AnimationClip clip;
  // The empty path means the object the clip is applied to, and each curve drives a single
  // channel. At 0.5 s green is halfway from 0 to 1 and emission red halfway from 0 to 0.8, so the
  // colour becomes (1, 0.5, 0) and the emission red 0.4.
  clip.curves = {{"", "color.g", {{0, 0}, {1, 1}}}, {"", "emission.r", {{0, 0}, {1, 0.8f}}}};
  anim::ApplyClip(clip, 0.5f, flashing.object());
  Frames(1);

  const MaterialRef own = flashing.currentMaterials().front();
  EXPECT_EQ(own->GetColor(kColorProperty), render::Color(1, 0.5f, 0, 1));
  EXPECT_NEAR(own->GetColor(kEmissionProperty).r, 0.4f, 1e-6f);
  EXPECT_EQ(AssetRef<Material>("Red")->GetColor(kColorProperty), render::Color(1, 0, 0, 1)) << "the shared material keeps its colour";
  EXPECT_EQ(Drawn("Red copy"), 1u);
  EXPECT_EQ(Drawn("Red"), 1u);
}

TEST_F(RenderSystemTest, OverlaysDrawInTheirOrderOverTheScene) {
  std::vector<int> order;
  // Added first but expected to run second, which shows that the order value decides and not the
  // order of registration.
  system().AddScreenOverlay(kAdsOverlayOrder, [&](ScreenLayer& screen, glm::ivec2 viewport) {
    order.push_back(2);
    // The quad spans the viewport it is handed, so a corner at (640, 360) among the vertices
    // proves which size arrived.
    screen.AddQuad({.rect = {0, 0, float(viewport.x), float(viewport.y)}});
  });
  system().AddScreenOverlay(kInterfaceOverlayOrder + 1, [&](ScreenLayer&, glm::ivec2) { order.push_back(1); });
  Frames(1);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  const auto& vertices = backend_->Screen().vertices;
  EXPECT_TRUE(std::ranges::any_of(vertices, [](const ScreenVertex& v) { return v.position == glm::vec2(640, 360); }))
      << "the overlay got the frame's size";
  const size_t once = vertices.size();
  Frames(1);
  EXPECT_EQ(backend_->Screen().vertices.size(), once) << "overlays are drawn afresh each frame, not piled up";
}

TEST_F(RenderSystemTest, ARenderSystemTakesItsInstancesAlongWhenItGoes) {
  ASSERT_TRUE(engine().scenes().LoadNow("Boxes"));
  SceneObject& label = world().Create("label");
  label.Add<TextMesh>().text = "hi";
  Frames(1);
  // Declared outside the block so that it outlives the render system and its instance count can be
  // read after that system has gone.
  auto kept = std::make_unique<Renderer>(std::make_unique<HeadlessBackend>(glm::ivec2{64, 64}));
  {
    RenderSystem second(world(), *kept, {.fontFile = app::SceneFontFile(VELKARO_ASSETS_DIR)});
    EXPECT_EQ(RenderSystem::Current(), &second) << "the newest is current";
    // Called directly, with no engine frame in between, so the new system has to gather the
    // running scene by itself.
    second.Render();
    EXPECT_EQ(kept->InstanceCount(), 6u) << "four meshes and two glyphs";
  }
  EXPECT_EQ(kept->InstanceCount(), 0u);
  // When the newest goes, the fixture's own system becomes current again.
  EXPECT_EQ(RenderSystem::Current(), &system());
}

// Each render system follows moves through a channel of the world's; a world that outlives many of them
// (a presenter rebuilt on every display change) must get each channel back.
TEST_F(RenderSystemTest, AWorldOutlivesManyRenderSystemsAndEachFollowsMoves) {
  MeshRenderer& box = AddMesh("box", {0, 0, 0});
  // Twice as many systems as there are channels: if a channel were not handed back, they would run
  // out before the loop ended.
  for (int made = 0; made < int(2 * kMovedChannels); ++made) {
    auto backend = std::make_unique<HeadlessBackend>(glm::ivec2{64, 64});
    const HeadlessBackend& seen = *backend;
    Renderer renderer(std::move(backend));
    RenderSystem system(world(), renderer, {});
    // The first render creates the instance at the old place. Moving the box before it would prove
    // nothing, since a new system reads the current transform anyway; the move has to come between
    // the two renders to travel through the channel.
    system.Render();
    // Differs in each round, so a position left from the previous system cannot pass.
    const Vec3 to{float(made), 1, 0};
    box.transform().SetPosition(to);
    system.Render();
    const auto red = std::ranges::find(seen.Draws(), std::string("Red"), &DrawRecord::material);
    ASSERT_NE(red, seen.Draws().end()) << "render system " << made;
    ASSERT_EQ(red->instances.size(), 1u);
    EXPECT_TRUE(Near(PositionOf(red->instances.front().model), to)) << "render system " << made;
  }
}

}  // namespace
