#pragma once
// Component types that exist only for the template tests, registered in TestComponents.cpp.
#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"
#include "platform/prefabs/FieldTable.h"
#include "platform/prefabs/PrefabRef.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::test {

/// Hook events in order ("create:Title", "enable:Title"), for the lifecycle checks.
std::vector<std::string>& Journal();

enum class Weather { Sunny, Rainy, Foggy };
constexpr std::array<std::string_view, 3> WEATHER_NAMES{"Sunny", "Rainy", "Foggy"};
constexpr const std::array<std::string_view, 3>& PrefabEnumNames(Weather) {
    return WEATHER_NAMES;
}
enum class Gear : int8_t { Reverse = -1, Neutral = 0, First = 1 };  ///< no names: numbers only

class TestAllKinds : public Component {
public:
    bool flag = false;
    int count = 0;
    uint8_t small = 0;
    Weather weather = Weather::Sunny;
    Gear gear = Gear::Neutral;
    float speed = 0;
    double precise = 0;
    std::string title;
    Vector2 size;
    Vector3 offset;
    Quaternion turn;
    Color tint;
    std::vector<int> numbers;
    std::vector<std::string> words;
    std::vector<Vector3> points;
    std::vector<Weather> forecast;
};

class TestLabel : public Component {
public:
    std::string text;
    int order = 0;
    void OnCreate() override { Journal().push_back("create:" + text); }
    void OnEnable() override { Journal().push_back("enable:" + text); }
};

class TestLinks : public Component {
public:
    TestLabel* label = nullptr;
    GameObject* object = nullptr;
    Transform* anchor = nullptr;
    Component* any = nullptr;
    std::vector<TestLabel*> labels;

    // What OnCreate saw: references are bound, with their targets' plain fields, before it.
    std::string labelTextOnCreate = "(not created)";
    size_t labelsOnCreate = 0;
    void OnCreate() override {
        labelTextOnCreate = label ? label->text : "(null)";
        labelsOnCreate = labels.size();
        Journal().push_back("create:links");
    }
    void OnEnable() override { Journal().push_back("enable:links"); }
};

class TestNeedsLabel : public Component {
public:
    TestLabel* label = nullptr;
    int level = 0;
};

/// A factory: instantiates its row template on demand.
class TestSpawner : public Component {
public:
    PrefabRef row;
    std::vector<PrefabRef> extras;
};

/// Fields declared once in a base class, shared by every derived registration.
class TestBase : public Component {
public:
    float baseValue = 0;
    template <typename T>
    static void Fields(FieldTable<T>& f) {
        f.Field("baseValue", &TestBase::baseValue);
    }
};

class TestDerived : public TestBase {
public:
    int own = 0;
};

/// Registered, and listed by a KV_LINK_COMPONENT line (unlike the others).
class TestListed : public Component {};

}  // namespace platform::test
