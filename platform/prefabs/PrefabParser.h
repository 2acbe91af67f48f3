#pragma once
// Turns the JSON of one template or scene file into a Prefab, checking every key, component,
// field value and reference; nested files load through the library. Used by PrefabLibrary.
#include "platform/engine/Outcome.h"
#include "platform/prefabs/FieldReadContext.h"
#include "platform/prefabs/Prefab.h"
#include "platform/prefabs/PrefabJson.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class PrefabLibrary;

class PrefabParser : public FieldReadContext {
public:
    PrefabParser(PrefabLibrary& library, std::string path);

    Outcome<std::shared_ptr<const Prefab>> Build(const PrefabJson& document);
    Outcome<PrefabRef> RequestTemplate(std::string_view path) override;

    static constexpr int MAX_DEPTH = 256;  ///< levels of children within one file

private:
    using Result = Outcome<void>;
    struct Found {
        const Prefab::Node* node = nullptr;
        size_t index = 0;  ///< pre-order index from the start of the walk's frame
    };

    /// Where an entry sits, for messages about an entry without a name: "children[2]".
    struct EntryLabel {
        const char* list = nullptr;  ///< null for a template's root
        size_t index = 0;
        std::string Text() const;
    };

    Result ParseEntry(const PrefabJson& entry, const std::string& parentPath, EntryLabel label,
                      int depth, Prefab::Node& node);
    Result ParseNested(const PrefabJson& entry, const std::string& parentPath,
                       std::string& objectPath, Prefab::Node& node);
    Result ParsePlacement(const PrefabJson& entry, const std::string& objectPath,
                          Prefab::Node& node);
    Result ParseChildren(const PrefabJson& entry, const std::string& objectPath, int depth,
                         Prefab::Node& node);
    Result ParseComponent(const PrefabJson& entry, const std::string& objectPath, EntryLabel label,
                          bool isOverride, Prefab::ComponentPlan& plan);
    Result ParseReference(const PrefabJson& value, const FieldDescriptor& field,
                          const std::string& objectPath, const std::string& label,
                          Prefab::ComponentPlan& plan);
    Result ParseOverrides(const PrefabJson& list, const std::string& objectPath,
                          Prefab::Node& node);

    Result ResolveNode(Prefab::Node& node, size_t index, const std::string& objectPath,
                       const std::vector<Prefab::Node>& roots);
    Result ResolvePlan(Prefab::ComponentPlan& plan, const std::string& objectPath,
                       const std::vector<Prefab::Node>& roots);
    Outcome<Found> FindInFile(std::string_view path, const std::vector<Prefab::Node>& roots) const;
    static Outcome<Found> Walk(const Prefab::Node& from, size_t index,
                               const std::vector<std::string_view>& parts, size_t first,
                               std::string_view path);

    Result Fail(const std::string& objectPath, std::string_view message) const;

    PrefabLibrary& library;
    std::string path;
    std::string file;  ///< display name
    bool scene = false;
    /// The field being read, to name it when it names a template.
    struct Reading {
        const std::string* objectPath = nullptr;
        const std::string* component = nullptr;
        const std::string* field = nullptr;
    } reading;
};

}  // namespace platform
