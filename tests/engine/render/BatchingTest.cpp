/*
 * Adds instances of mesh and material pairs to a renderer on a headless backend, edits them by id,
 * and checks how they are grouped into draw calls and how many bytes a frame uploads. Two records
 * are read: the counters from LastFrame, and the draws the backend kept, which show the instance
 * data that really arrived. Both describe the most recent RenderFrame, so a test renders after its
 * edits and before it reads them. The random test also keeps its own list of the expected scene
 * and compares it with the draws.
 */
#include <algorithm>
#include <map>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/render/Primitives.h"

namespace platform::render {
namespace {

using testing::At;
using testing::HeadlessRig;

struct Kind {
  MeshRef mesh;
  MaterialRef material;
};

// Kinds 0 and 2 are both boxes and differ only in material, so grouping by mesh alone would give
// two draw calls where the first test expects three.
std::vector<Kind> ThreeKinds() {
  return {{PrimitiveMesh(PrimitiveShape::Box), Material::Make("Paint")},
          {PrimitiveMesh(PrimitiveShape::Cylinder), Material::Make("Tyre")},
          {PrimitiveMesh(PrimitiveShape::Box), Material::Make("Glass")}};
}

TEST(Batching, DrawCallsFollowKindsAndUploadsFollowChanges) {
  HeadlessRig rig;
  const std::vector<Kind> kinds = ThreeKinds();
  std::vector<InstanceId> ids;
  for (int i = 0; i < 2000; ++i) {
    // 2000 instances dealt out in turn give batches of 667, 667 and 666.
    const Kind& kind = kinds[i % 3];
    ids.push_back(rig.renderer->AddInstance(kind.mesh, kind.material, At({float(i), 0, 0})));
  }

  rig.renderer->RenderFrame();
  // Held by reference, so these checks stand before the next RenderFrame, which may overwrite the
  // counters.
  const FrameStats& first = rig.renderer->LastFrame();
  EXPECT_EQ(first.batchDrawCalls, 3);
  EXPECT_EQ(first.drawCalls, 3);
  EXPECT_EQ(first.instancesDrawn, 2000u);
  EXPECT_EQ(first.instanceBytesUploaded, 2000 * sizeof(InstanceData));

  rig.renderer->RenderFrame();
  EXPECT_EQ(rig.renderer->LastFrame().instanceBytesUploaded, 0u) << "nothing changed";
  EXPECT_EQ(rig.renderer->LastFrame().drawCalls, 3);

  // The indices 0, 97, 194 and so on up to 873 are spread so that no two changes are neighbours in
  // a batch. In the first batch, for instance, ids 0, 291, 582 and 873 are its entries 0, 97, 194
  // and 291. Nothing can be merged, hence ten writes for ten changes.
  for (int i = 0; i < 10; ++i) rig.renderer->SetInstanceTransform(ids[i * 97], At({0, float(i), 1}));
  rig.renderer->RenderFrame();
  EXPECT_EQ(rig.renderer->LastFrame().instanceBytesUploaded, 10 * sizeof(InstanceData));
  EXPECT_EQ(rig.renderer->LastFrame().instanceWrites, 10);

  // Adjacent changes in one batch go up as one write.
  for (int i = 0; i < 5; ++i) rig.renderer->SetInstanceTint(ids[i * 3], Color(0.5f));
  // Ids 0, 3, 6, 9 and 12 all belong to kind 0 and are the first five entries of its batch, which
  // makes one unbroken range.
  rig.renderer->RenderFrame();
  EXPECT_EQ(rig.renderer->LastFrame().instanceBytesUploaded, 5 * sizeof(InstanceData));
  EXPECT_EQ(rig.renderer->LastFrame().instanceWrites, 1);
}

TEST(Batching, EmptyBatchesDrawNothingAndTransparentOnesComeLast) {
  HeadlessRig rig;
  MaterialRef glass = Material::Make("Glass");
  glass->SetTransparent(true);
  MaterialRef paint = Material::Make("Paint");
  const InstanceId window = rig.renderer->AddInstance(PrimitiveMesh(PrimitiveShape::Quad), glass, At({0, 0, 0}));
  const InstanceId body = rig.renderer->AddInstance(PrimitiveMesh(PrimitiveShape::Box), paint, At({0, 0, 0}));

  rig.renderer->RenderFrame();
  ASSERT_EQ(rig.backend->Draws().size(), 2u);
  // The glass was added first but is drawn second, so the order comes from transparency and not
  // from insertion.
  EXPECT_EQ(rig.backend->Draws()[0].material, "Paint");
  EXPECT_EQ(rig.backend->Draws()[1].material, "Glass");

  rig.renderer->SetInstanceVisible(body, false);
  rig.renderer->RenderFrame();
  EXPECT_EQ(rig.renderer->LastFrame().batchDrawCalls, 1) << "a batch with only hidden instances is skipped";
  // Hiding an instance skips the draw but keeps its batch; only moving or removing the last
  // instance ends a batch.
  EXPECT_EQ(rig.renderer->BatchCount(), 2u);

  // The hidden body still holds the (box, paint) batch. The count is read without a frame in
  // between, so batches must come and go at the edit itself.
  rig.renderer->SetInstanceMaterial(window, paint);
  EXPECT_EQ(rig.renderer->BatchCount(), 2u) << "the glass batch is gone, a (quad, paint) batch is new";
  rig.renderer->RemoveInstance(body);
  rig.renderer->RemoveInstance(window);
  EXPECT_EQ(rig.renderer->BatchCount(), 0u);
  rig.renderer->RenderFrame();
  EXPECT_EQ(rig.renderer->LastFrame().drawCalls, 0);
}

TEST(Batching, StaleIdsChangeNothing) {
  HeadlessRig rig;
  MaterialRef paint = Material::Make("Paint");
  const InstanceId removed = rig.renderer->AddInstance(PrimitiveMesh(PrimitiveShape::Box), paint, At({1, 0, 0}));
  ASSERT_TRUE(rig.renderer->RemoveInstance(removed));
  const InstanceId reused = rig.renderer->AddInstance(PrimitiveMesh(PrimitiveShape::Box), paint, At({2, 0, 0}));
  // Without this the refusals below would prove little, since an id with an unused index is easier
  // to reject.
  ASSERT_EQ(reused.index, removed.index) << "the slot is reused, so only the generation tells them apart";

  EXPECT_FALSE(rig.renderer->SetInstanceTransform(removed, At({9, 9, 9})));
  EXPECT_FALSE(rig.renderer->SetInstanceTint(removed, Color(0.0f)));
  EXPECT_FALSE(rig.renderer->SetInstanceVisible(removed, false));
  EXPECT_FALSE(rig.renderer->SetInstanceMaterial(removed, Material::Make()));
  EXPECT_FALSE(rig.renderer->RemoveInstance(removed));
  EXPECT_FALSE(rig.renderer->SetInstanceTransform(InstanceId{}, At({9, 9, 9})));

  // Had a stale edit reached the new instance, it would show here: x would be 9, the tint 0, or
  // the draw would be missing altogether.
  rig.renderer->RenderFrame();
  ASSERT_EQ(rig.backend->Draws().size(), 1u);
  ASSERT_EQ(rig.backend->Draws()[0].instances.size(), 1u);
  EXPECT_EQ(rig.backend->Draws()[0].instances[0].model[3].x, 2.0f);
  EXPECT_EQ(rig.backend->Draws()[0].instances[0].tint, Color(1.0f));
}

// Random edits over many frames; after each frame the GPU copy (as the uploads left it) must hold
// exactly the visible instances of each batch. A missed dirty slot shows up here as stale data.
TEST(Batching, GpuCopyMatchesTheSceneAfterRandomEdits) {
  HeadlessRig rig;
  const std::vector<Kind> kinds = ThreeKinds();
  // The test's own model of one instance. Each x is handed out once, by an add or a move, so it
  // identifies the instance in the drawn data.
  struct Expected {
    InstanceId id;
    int kind;
    float x;
    float tint;
    bool visible;
  };
  std::vector<Expected> live;
  // The fixed seed repeats the same edits on each run with one standard library; the
  // distribution's results may differ between libraries.
  std::mt19937 random(7);
  // Gives an index from 0 to n - 1. n must not be 0, because n - 1 would wrap around; the empty
  // check below guards the use on the list.
  auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
  float nextX = 0;

  for (int frame = 0; frame < 60; ++frame) {
    for (int edit = 0; edit < 40; ++edit) {
      const size_t op = live.empty() ? 0 : pick(6);
      // Below 20 instances each edit becomes an add, whatever was picked, so the other edits have
      // a populated scene to work on.
      if (op == 0 || live.size() < 20) {
        const int kind = int(pick(3));
        live.push_back({rig.renderer->AddInstance(kinds[kind].mesh, kinds[kind].material, At({nextX, 0, 0})), kind,
                        nextX, 1.0f, true});
        nextX += 1;
        continue;
      }
      Expected& e = live[pick(live.size())];
      switch (op) {
        case 1: e.x = nextX++; rig.renderer->SetInstanceTransform(e.id, At({e.x, 0, 0})); break;
        case 2: e.tint = float(pick(100)) / 100; rig.renderer->SetInstanceTint(e.id, Color(e.tint)); break;
        case 3: e.visible = !e.visible; rig.renderer->SetInstanceVisible(e.id, e.visible); break;
        case 4: {
          // Moving between batches that share a mesh keeps the mesh, so only kinds 0 and 2 swap.
          if (e.kind == 1) break;
          // 2 - kind turns 0 into 2 and 2 into 0.
          e.kind = 2 - e.kind;
          rig.renderer->SetInstanceMaterial(e.id, kinds[e.kind].material);
          break;
        }
        case 5:
          // The id must be used before the last entry is copied over it. If e is itself the last
          // entry, the copy changes nothing and the pop drops it.
          rig.renderer->RemoveInstance(e.id);
          e = live.back();
          live.pop_back();
          break;
      }
    }
    rig.renderer->RenderFrame();

    // The three material names differ, so a name stands for one batch. A batch with no visible
    // instance gets no entry on either side.
    std::map<std::string, std::vector<std::pair<float, float>>> expected, drawn;
    for (const Expected& e : live)
      if (e.visible) expected[kinds[e.kind].material->Name()].push_back({e.x, e.tint});
    for (const DrawRecord& draw : rig.backend->Draws())
      for (const InstanceData& data : draw.instances) drawn[draw.material].push_back({data.model[3].x, data.tint.r});
    // Order within a batch is not under test, so both sides are sorted before the exact
    // comparison.
    for (auto* side : {&expected, &drawn})
      for (auto& [name, list] : *side) std::ranges::sort(list);
    ASSERT_EQ(drawn, expected) << "frame " << frame;
  }
}

// What the last frame drew: each material's instances as (x, tint), sorted.
std::map<std::string, std::vector<std::pair<float, float>>> DrawnByMaterial(const HeadlessBackend& backend) {
  std::map<std::string, std::vector<std::pair<float, float>>> drawn;
  for (const DrawRecord& draw : backend.Draws()) {
    for (const InstanceData& data : draw.instances) drawn[draw.material].push_back({data.model[3].x, data.tint.r});
    // Particles become the same (x, tint) pairs as instances, so one lookup by material serves
    // both.
    for (const ParticleQuad& quad : draw.particles) drawn[draw.material].push_back({quad.position.x, quad.tint.r});
  }
  for (auto& [name, list] : drawn) std::ranges::sort(list);
  return drawn;
}

TEST(Batching, ALostDeviceDrawsNothingAndARestoredOneGetsEveryBatchAndStreamWhole) {
  HeadlessRig rig;
  const std::vector<Kind> kinds = ThreeKinds();
  std::vector<InstanceId> ids;
  for (int i = 0; i < 300; ++i) {
    ids.push_back(rig.renderer->AddInstance(kinds[i % 3].mesh, kinds[i % 3].material, At({float(i), 0, 0})));
  }
  MaterialRef smoke = Material::Make("Smoke");
  smoke->SetTransparent(true);
  std::vector<ParticleQuad>& particles = rig.renderer->StreamParticles(PrimitiveMesh(PrimitiveShape::Quad), smoke);
  // The list is filled once and not again; later frames still draw and upload these 40 quads.
  particles.assign(40, ParticleQuad{{-1, 0, 0}, 1.0f, Color(0.25f)});
  rig.renderer->RenderFrame();

  rig.backend->LoseDevice();
  rig.renderer->SetInstanceTint(ids[7], Color(0.5f));  // changed while lost: must still reach the new device
  rig.renderer->RenderFrame();
  EXPECT_EQ(rig.renderer->LastFrame().drawCalls, 0);
  EXPECT_EQ(rig.renderer->LastFrame().instanceBytesUploaded, 0u);

  rig.backend->RestoreDevice();
  rig.renderer->RenderFrame();
  // The new device holds nothing, so unchanged instances count too: all 300, plus the stream.
  EXPECT_EQ(rig.renderer->LastFrame().instanceBytesUploaded, 300 * sizeof(InstanceData) + 40 * sizeof(ParticleQuad));
  auto drawn = DrawnByMaterial(*rig.backend);
  ASSERT_EQ(drawn["Smoke"].size(), 40u);
  EXPECT_EQ(drawn["Smoke"].front(), std::make_pair(-1.0f, 0.25f));
  ASSERT_EQ(drawn["Tyre"].size(), 100u);
  // Id 7 is of kind 1, whose x values run 1, 4, 7, so it sorts to index 2. Its tint is the one set
  // while the device was lost.
  EXPECT_EQ(drawn["Tyre"][2], std::make_pair(7.0f, 0.5f));
  for (int i = 0; i < 300; i += 3) EXPECT_EQ(drawn["Paint"][size_t(i / 3)], std::make_pair(float(i), 1.0f));

  rig.renderer->RenderFrame();
  EXPECT_EQ(rig.renderer->LastFrame().instanceBytesUploaded, 40 * sizeof(ParticleQuad)) << "only the stream, as before";
}

}  // namespace
}  // namespace platform::render
