#include "PhysicsFixture.h"

#include <vector>

namespace {

using namespace platform;

// Counts what one object hears, and on which fixed step.
class TriggerLog : public Component {
public:
    int enters = 0, stays = 0, exits = 0;
    int step = 0;
    int enterStep = -1, exitStep = -1;
    std::vector<Collider*> others;
    bool deactivateOnEnter = false;
    int* exitsElsewhere = nullptr;  ///< also counts exits here, for a log about to be freed

    void OnFixedUpdate() override { ++step; }
    void OnTriggerEnter(Collider& other) override {
        ++enters;
        enterStep = step;
        others.push_back(&other);
        if (deactivateOnEnter) gameObject().SetActive(false);
    }
    void OnTriggerStay(Collider& other) override {
        ++stays;
        others.push_back(&other);
    }
    void OnTriggerExit(Collider& other) override {
        ++exits;
        if (exitsElsewhere) ++*exitsElsewhere;
        exitStep = step;
        others.push_back(&other);
    }
};

class TriggerTest : public physics_test::PhysicsFixture {
protected:
    TriggerTest() { Physics::SetGravity({0, 0, 0}); }

    /// A finishing line across the road at z = 10, two units deep.
    BoxCollider* FinishingLine() {
        BoxCollider* line = StaticBox("FinishingLine", {0, 1, 10}, {10, 4, 2}, 0, true);
        line->gameObject().tag = "FinishingLine";
        return line;
    }
    /// A car driving along +z at 10 units per second.
    Rigidbody* Car(float z = 0) {
        Rigidbody* car = DynamicBox("Car", {0, 1, z});
        sim.Step();
        car->SetVelocity({0, 0, 10});
        return car;
    }
};

TEST_F(TriggerTest, DrivingThroughEntersOnceStaysEveryStepBetweenAndExitsOnce) {
    BoxCollider* line = FinishingLine();
    auto* lineLog = line->gameObject().AddComponent<TriggerLog>();
    Rigidbody* car = Car();
    auto* carLog = car->gameObject().AddComponent<TriggerLog>();
    sim.Simulate(3);
    for (const TriggerLog* log : {lineLog, carLog}) {
        EXPECT_EQ(log->enters, 1);
        EXPECT_EQ(log->exits, 1);
        EXPECT_GT(log->stays, 3);
        EXPECT_EQ(log->stays, log->exitStep - log->enterStep - 1);
    }
    // Each side hears about the other's collider.
    for (Collider* other : lineLog->others)
        EXPECT_EQ(other, car->GetComponent<BoxCollider>());
    for (Collider* other : carLog->others) {
        EXPECT_EQ(other, line);
        EXPECT_TRUE(other->gameObject().CompareTag("FinishingLine"));
    }
}

TEST_F(TriggerTest, EveryComponentOfTheObjectAndOfItsBodyHearsIt) {
    FinishingLine();
    Rigidbody* car = DynamicBox("Car", {0, 1, 0});
    car->GetComponent<BoxCollider>()->size = {0.1f, 0.1f, 0.1f};
    auto* bodyLogA = car->gameObject().AddComponent<TriggerLog>();
    auto* bodyLogB = car->gameObject().AddComponent<TriggerLog>();
    bodyLogB->SetEnabled(false);  // disabled components hear it too
    auto* nose = GameObject::Create("Nose", &car->transform());
    nose->transform().localPosition = {0, 0, 1};
    nose->AddComponent<BoxCollider>();
    auto* noseLog = nose->AddComponent<TriggerLog>();
    sim.Step();
    car->SetVelocity({0, 0, 10});
    sim.Simulate(3);
    EXPECT_EQ(noseLog->enters, 1);
    EXPECT_EQ(noseLog->exits, 1);
    // The body object hears its own tiny box and the nose: two overlaps, one after the other.
    EXPECT_EQ(bodyLogA->enters, 2);
    EXPECT_EQ(bodyLogA->exits, 2);
    EXPECT_EQ(bodyLogB->enters, 2);
}

TEST_F(TriggerTest, ATriggerCarriedByABodyReportsWhatItPassesToBothObjects) {
    BoxCollider* pole = StaticBox("Pole", {4, 1, 10}, {0.5f, 2, 0.5f});
    Rigidbody* car = DynamicBox("Car", {0, 1, 0});
    auto* carLog = car->gameObject().AddComponent<TriggerLog>();
    auto* sensor = GameObject::Create("Sensor", &car->transform());
    auto* wide = sensor->AddComponent<BoxCollider>();
    wide->isTrigger = true;
    wide->size = {10, 1, 1};
    auto* sensorLog = sensor->AddComponent<TriggerLog>();
    EXPECT_EQ(wide->attachedRigidbody(), car);
    sim.Step();
    car->SetVelocity({0, 0, 10});
    sim.Simulate(2);
    for (const TriggerLog* log : {carLog, sensorLog}) {
        EXPECT_EQ(log->enters, 1);
        EXPECT_EQ(log->exits, 1);
        ASSERT_FALSE(log->others.empty());
        EXPECT_EQ(log->others.front(), pole);
    }
    EXPECT_NEAR(sensor->transform().position().z, car->transform().position().z, 1e-5f);
    EXPECT_GT(car->transform().position().z, 15);  // the car itself never touched the pole
}

TEST_F(TriggerTest, DestroyingAnObjectInsideEndsItsOverlapOnce) {
    struct Case {
        const char* name;
        bool destroyCar;  ///< else the line goes
    };
    for (const Case& c : {Case{"car destroyed", true}, Case{"line destroyed", false}}) {
        SCOPED_TRACE(c.name);
        BoxCollider* line = FinishingLine();
        auto* lineLog = line->gameObject().AddComponent<TriggerLog>();
        Rigidbody* car = DynamicBox("Car", {0, 1, 10});
        auto* carLog = car->gameObject().AddComponent<TriggerLog>();
        int goneExits = 0;
        (c.destroyCar ? carLog : lineLog)->exitsElsewhere = &goneExits;
        sim.Step(3);
        ASSERT_EQ(lineLog->enters, 1);
        GameObject::Destroy(c.destroyCar ? &car->gameObject() : &line->gameObject());
        sim.Step(3);
        const TriggerLog* survivor = c.destroyCar ? lineLog : carLog;
        EXPECT_EQ(survivor->exits, 1);
        EXPECT_EQ(survivor->enters, 1);
        EXPECT_EQ(goneExits, 0);  // the destroyed object hears nothing more
        GameObject::Destroy(c.destroyCar ? &line->gameObject() : &car->gameObject());
        sim.Step();
    }
}

TEST_F(TriggerTest, DeactivatingAnObjectInsideEndsItsOverlapAtOnceAndReactivatingEntersAgain) {
    BoxCollider* line = FinishingLine();
    auto* lineLog = line->gameObject().AddComponent<TriggerLog>();
    Rigidbody* car = DynamicBox("Car", {0, 1, 10});
    sim.Step(3);
    ASSERT_EQ(lineLog->enters, 1);
    car->gameObject().SetActive(false);
    EXPECT_EQ(lineLog->exits, 1);  // before any further step
    sim.Step(3);
    EXPECT_EQ(lineLog->exits, 1);
    car->gameObject().SetActive(true);
    sim.Step(3);
    EXPECT_EQ(lineLog->enters, 2);
    // Disabling only the collider ends it too; the object's other components still hear it.
    auto* carLog = car->gameObject().AddComponent<TriggerLog>();
    sim.Step();
    car->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(lineLog->exits, 2);
    EXPECT_EQ(carLog->exits, 1);
}

TEST_F(TriggerTest, AnObjectDeactivatedByItsOwnEnterReportsOneExitToTheOther) {
    BoxCollider* line = FinishingLine();
    auto* lineLog = line->gameObject().AddComponent<TriggerLog>();
    Rigidbody* car = Car();
    car->gameObject().AddComponent<TriggerLog>()->deactivateOnEnter = true;
    sim.Simulate(3);
    EXPECT_EQ(lineLog->enters, 1);
    EXPECT_EQ(lineLog->exits, 1);
    EXPECT_EQ(lineLog->stays, 0);
}

TEST_F(TriggerTest, AnExitHandlerMayTakeTheLastColliderWithIt) {
    // The line's exit handler switches the line off: the world goes with it, mid-report.
    struct SwitchOffOnExit : Component {
        void OnTriggerExit(Collider&) override { gameObject().SetActive(false); }
    };
    BoxCollider* line = FinishingLine();
    line->gameObject().AddComponent<SwitchOffOnExit>();
    auto* car = GameObject::Create(sim.engine(), sim.engine().scenes.ActiveScene(), "Car");
    car->transform().localPosition = {0, 1, 10};
    // Body before collider: switching the car off removes the body first, so the car's
    // collider is the last but one to leave and the line's the last.
    car->AddComponent<Rigidbody>();
    car->AddComponent<BoxCollider>();
    sim.Step(2);
    car->SetActive(false);
    EXPECT_FALSE(line->gameObject().activeSelf());
    EXPECT_EQ(Physics::BodyCount(sim.engine()), 0u);
    sim.Step();
}

TEST_F(TriggerTest, StaticCollidersInsideAStaticTriggerReportNothing) {
    BoxCollider* passThrough = StaticBox("PassThrough", {0, 0, 0}, {12, 6, 100}, 0, true);
    auto* log = passThrough->gameObject().AddComponent<TriggerLog>();
    RoadBlock(0);
    sim.Step(5);
    EXPECT_EQ(log->enters, 0);
    EXPECT_EQ(sim.engine().time.frameCount, 5u);
}

TEST_F(TriggerTest, ATriggerMadeSolidAtRunTimeStopsAFallingBodyAndLetsItGoWhenMadeATriggerAgain) {
    Physics::SetGravity({0, -9.81f, 0});
    BoxCollider* wall = StaticBox("Wall", {0, -0.5f, 0}, {10, 1, 10}, 0, true);
    auto* log = wall->gameObject().AddComponent<TriggerLog>();
    Rigidbody* box = DynamicBox("Box", {0, 3, 0});
    sim.Simulate(1.5);
    EXPECT_LT(box->transform().position().y, -1.5f);  // fell through the trigger
    EXPECT_EQ(log->enters, 1);
    box->transform().SetPosition({0, 3, 0});
    box->SetVelocity({});
    wall->isTrigger = false;  // the road-blocking switch
    sim.Simulate(2);
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.02f);
    EXPECT_EQ(log->exits, 1);  // no longer a trigger: the overlap is over
    wall->isTrigger = true;
    sim.Simulate(1);
    EXPECT_LT(box->transform().position().y, -1.0f);
}

}  // namespace
