// Component lookups by type (Get, handles) answer as a dynamic_cast would: bases, unrelated types,
// interfaces outside the component tree, and reused copies of a template.
#include "support/EngineTest.h"

#include "engine/core/Ref.h"

using namespace platform;
using velkaro_test::EngineTest;

namespace {

class Vehicle : public Component {};
class Truck : public Vehicle {};
class Cargo : public Component {};
class Honks {
public:
  virtual ~Honks() = default;
};
class HonkingTruck : public Truck, public Honks {};

class ComponentLookupTest : public EngineTest {};

TEST_F(ComponentLookupTest, GetFindsTheFirstComponentOfTheTypeOrOfADerivedOne) {
  // Each lookup asked twice: the first teaches the table, the second reads it.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    SceneObject& truck = GetWorld().Create("truck");
    Cargo& cargo = truck.Add<Cargo>();
    HonkingTruck& honking = truck.Add<HonkingTruck>();
    SceneObject& crate = GetWorld().Create("crate");
    crate.Add<Cargo>();

    EXPECT_EQ(truck.Get<Vehicle>(), &honking);
    EXPECT_EQ(truck.Get<Truck>(), &honking);
    EXPECT_EQ(truck.Get<Cargo>(), &cargo);
    EXPECT_EQ(truck.Get<Honks>(), static_cast<Honks*>(&honking));
    EXPECT_EQ(truck.Get<Component>(), &cargo);
    EXPECT_EQ(crate.Get<Vehicle>(), nullptr);
    EXPECT_EQ(crate.Get<Honks>(), nullptr);

    // A handle reads as empty when the component at its place is not of its type.
    EXPECT_EQ(Ref<Vehicle>(&honking).get(), &honking);
    EXPECT_EQ(Ref<Vehicle>::FromParts(truck.id(), 0).get(), nullptr);
    EXPECT_EQ(Ref<Cargo>::FromParts(crate.id(), 0).get(), crate.Get<Cargo>());
  }
}

TEST_F(ComponentLookupTest, ReusedCopiesOfATemplateAreFoundByType) {
  SceneObject& source = GetWorld().Create("source");
  source.Add<Cargo>();
  source.Add<Truck>();
  source.SetActive(false);
  for (int copy = 0; copy < 3; ++copy) {
    SCOPED_TRACE(copy);
    SceneObject& made = GetWorld().Copy(source, Vec3(0), Quat(1, 0, 0, 0));
    made.SetActive(true);
    ASSERT_NE(made.Get<Vehicle>(), nullptr);
    EXPECT_EQ(made.Get<Vehicle>(), made.components()[1].get());
    EXPECT_EQ(made.Get<HonkingTruck>(), nullptr);
    GetWorld().Destroy(made);
    Frames(1, 0.01f);
  }
}

TEST(ComponentCastTest, ComponentsOutsideAWorldAreCastByTheirClass) {
  HonkingTruck loose;
  Cargo crate;
  EXPECT_EQ(ComponentCast<Vehicle>(&loose), &loose);
  EXPECT_EQ(ComponentCast<Vehicle>(&crate), nullptr);
  EXPECT_EQ(ComponentCast<Vehicle>(nullptr), nullptr);
}

}  // namespace
