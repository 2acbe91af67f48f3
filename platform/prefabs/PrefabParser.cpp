/*
 * Turns the parsed JSON of one template or scene file into a Prefab, or into the message of the
 * first error found. Build works in two passes: ParseEntry and its helpers fill the node tree and
 * keep references as path text, then ResolveNode turns those paths into object indexes, because a
 * path may name an object that comes later in the file. Nested templates are loaded through the
 * library during the first pass, so overrides can look into a finished tree. The parser passes
 * itself to field readers as their context, and the member "reading" tells RequestTemplate which
 * field is being read at that moment.
 */
#include "platform/prefabs/PrefabParser.h"

#include "platform/engine/Layers.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/prefabs/PrefabLibrary.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace platform {
namespace {

// Keys a plain object may have; ParseEntry rejects others.
constexpr std::array<std::string_view, 9> OBJECT_KEYS{
    "name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children"};
// Keys of an entry that nests another template. Both lists must keep the same length: ParseEntry
// picks one with a conditional expression, and arrays of different sizes are different types, so
// it would not compile.
constexpr std::array<std::string_view, 9> NESTED_KEYS{
    "prefab", "name", "tag", "layer", "active", "position", "rotation", "scale", "overrides"};

// An empty parent adds no slash, so a root's path is just its name, while "Canvas" and "Title"
// give "Canvas/Title".
std::string Join(const std::string& parent, std::string_view name) {
    return parent.empty() ? std::string(name) : parent + "/" + std::string(name);
}

// The two spellings of the root. SplitPath rejects both, so callers test for the root before they
// split.
bool IsRoot(std::string_view path) {
    return path.empty() || path == ".";
}

/// The parts of an object path; fails on empty, "." or ".." parts.
Outcome<std::vector<std::string_view>> SplitPath(std::string_view path) {
    // The parts are views into the caller's text, so that text must outlive the result.
    std::vector<std::string_view> parts;
    size_t start = 0;
    // The comparison includes the end, so a trailing slash is caught: for "A/" the second round
    // starts at 2, equal to the size, and yields an empty part, which fails.
    while (start <= path.size()) {
        // With no further slash, find returns npos and min cuts it to the size, so the last part
        // runs to the end; start then becomes size + 1 and the loop stops.
        const size_t slash = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, slash - start);
        if (part.empty() || part == "." || part == "..")
            return Outcome<std::vector<std::string_view>>::Failure(fmt::format(
                "bad object path \"{}\" (names joined by \"/\"; \"\" for the root)", path));
        parts.push_back(part);
        start = slash + 1;
    }
    return Outcome<std::vector<std::string_view>>::Success(std::move(parts));
}

// Reads tag, active, position, rotation and scale with the same codecs that FieldTable uses for
// component fields, so a value is written alike in both places.
template <typename T>
Outcome<T> ReadPlain(const PrefabJson& value, FieldReadContext& context) {
    return FieldCodec<T>::Read(value, context);
}

}  // namespace

// The display name is made from the member "path", since the parameter has been moved from by
// then. This relies on "path" being declared before "file" in the class, because members are
// initialised in declaration order.
PrefabParser::PrefabParser(PrefabLibrary& owner, std::string filePath)
    : library(owner), path(std::move(filePath)), file(owner.DisplayName(path)) {}

// Names an entry by its position, such as "children[2]", for messages where no usable name is
// known. A label without a list stands for the root of a template.
std::string PrefabParser::EntryLabel::Text() const {
    return list ? fmt::format("{}[{}]", list, index) : std::string("(root)");
}

// Puts the file and object path before the message. Errors about the document as a whole and
// errors from inside a nested file do not go through here: the former have no object path, the
// latter already name their own file.
PrefabParser::Result PrefabParser::Fail(const std::string& objectPath,
                                        std::string_view message) const {
    return Result::Failure(fmt::format("{}: {}: {}", file, objectPath, message));
}

Outcome<std::shared_ptr<const Prefab>> PrefabParser::Build(const PrefabJson& document) {
    using Built = Outcome<std::shared_ptr<const Prefab>>;
    if (!document.is_object())
        return Built::Failure(fmt::format(
            "{}: expected a template (an object with \"name\") or a scene file (an object "
            "with \"roots\"), got {}",
            file, JsonKindName(document)));
    // Stays non-const while the two passes fill it and is handed out as a pointer to const. On
    // failure it is dropped, so a partly filled tree never leaves this function.
    auto prefab = std::shared_ptr<Prefab>(new Prefab());
    prefab->filePath = path;
    Result parsed = Result::Success();
    // The presence of "roots" alone makes the file a scene; anything else is read as a single
    // template object.
    if (auto roots = document.find("roots"); roots != document.end()) {
        // The parser's own flag has to be set before the second pass, where FindInFile uses it to
        // choose how a path begins.
        scene = prefab->scene = true;
        if (!roots->is_array())
            return Built::Failure(fmt::format("{}: \"roots\": expected an array, got {}", file,
                                              JsonKindName(*roots)));
        prefab->roots.resize(roots->size());
        for (size_t i = 0; i < roots->size() && parsed; ++i)
            parsed = ParseEntry((*roots)[i], "", {"roots", i}, 0, prefab->roots[i]);
        // The remaining top-level keys of a scene are kept as written, so an unknown one is no
        // error here, unlike in an object entry.
        for (const auto& [key, value] : document.items())
            if (key != "roots") prefab->sceneData[key] = value;
    } else {
        prefab->roots.resize(1);
        parsed = ParseEntry(document, "", {}, 0, prefab->roots[0]);
    }
    // Starts only once the roots are all parsed: a scene reference may point into a later root,
    // and the lookup needs final subtree sizes.
    size_t index = 0;
    for (size_t i = 0; i < prefab->roots.size() && parsed; ++i) {
        Prefab::Node& root = prefab->roots[i];
        parsed = ResolveNode(root, index, root.name, prefab->roots);
        index += root.size;
    }
    if (!parsed) return Built::Failure(parsed.Error());
    return Built::Success(std::move(prefab));
}

// Reads one object and, through ParseChildren, its subtree into a node the caller has already
// placed. The order matters: name and keys are checked first, then the nested template supplies
// defaults, then the entry's own placement replaces them, and overrides come last because they
// need the nested tree.
PrefabParser::Result PrefabParser::ParseEntry(const PrefabJson& entry,
                                              const std::string& parentPath, EntryLabel label,
                                              int depth, Prefab::Node& node) {
    // The name is looked up before anything is validated, so that even early errors can show it;
    // without a usable name the path ends in the entry's label.
    auto name = entry.is_object() ? entry.find("name") : entry.end();
    std::string objectPath = name != entry.end() && name->is_string()
                                 ? Join(parentPath, name->get_ref<const std::string&>())
                                 : Join(parentPath, label.Text());
    if (!entry.is_object())
        return Fail(objectPath, fmt::format("expected an object, got {}", JsonKindName(entry)));
    // Bounds the recursion. Depth starts at 0 for the roots of each file and grows by one per
    // level of children.
    if (depth > MAX_DEPTH)
        return Fail(objectPath, fmt::format("objects nested deeper than {} levels", MAX_DEPTH));
    // The key counts whatever its value is; ParseNested reports a value that is not a string.
    const bool nested = entry.contains("prefab");
    if (name != entry.end()) {
        if (!name->is_string())
            return Fail(objectPath,
                        fmt::format("\"name\": expected a string, got {}", JsonKindName(*name)));
        node.name = name->get<std::string>();
        // Object paths are split at "/" and may not have empty parts, so such a name could not be
        // reached by a path. The message uses the label, as the name itself would make the shown
        // path misleading.
        if (node.name.empty() || node.name.find('/') != std::string::npos)
            return Fail(Join(parentPath, label.Text()),
                        "\"name\": a name is not empty and holds no \"/\"");
    } else if (!nested) {
        return Fail(objectPath, "missing key \"name\"");
    }
    const auto& allowed = nested ? NESTED_KEYS : OBJECT_KEYS;
    for (const auto& [key, value] : entry.items()) {
        if (std::find(allowed.begin(), allowed.end(), key) != allowed.end()) continue;
        // These keys are valid in a plain object, so the message points to "overrides" instead of
        // only calling them unknown.
        if (nested && (key == "components" || key == "children"))
            return Fail(objectPath, fmt::format("unknown key \"{}\" (a nested template takes "
                                                "no components or children; see \"overrides\")",
                                                key));
        return Fail(objectPath, fmt::format("unknown key \"{}\"", key));
    }
    if (nested) {
        // Must run before ParsePlacement. It copies the nested root's placement into the node, and
        // the entry's keys then replace it: with a nested root on layer 5 and "layer": 2 in the
        // entry, the node ends on 2. In the other order the entry's values would be lost.
        if (Result r = ParseNested(entry, parentPath, objectPath, node); !r) return r;
    }
    if (Result r = ParsePlacement(entry, objectPath, node); !r) return r;
    if (nested) {
        if (auto overrides = entry.find("overrides"); overrides != entry.end())
            return ParseOverrides(*overrides, objectPath, node);
        return Result::Success();
    }
    if (auto components = entry.find("components"); components != entry.end()) {
        if (!components->is_array())
            return Fail(objectPath, fmt::format("\"components\": expected an array, got {}",
                                                JsonKindName(*components)));
        // Components keep their order in the file, since an Override names its component by index
        // in this list.
        node.components.resize(components->size());
        for (size_t i = 0; i < components->size(); ++i)
            if (Result r = ParseComponent((*components)[i], objectPath, {"components", i}, false,
                                          node.components[i]);
                !r)
                return r;
    }
    return ParseChildren(entry, objectPath, depth, node);
}

PrefabParser::Result PrefabParser::ParseChildren(const PrefabJson& entry,
                                                 const std::string& objectPath, int depth,
                                                 Prefab::Node& node) {
    auto children = entry.find("children");
    if (children == entry.end()) return Result::Success();
    if (!children->is_array())
        return Fail(objectPath, fmt::format("\"children\": expected an array, got {}",
                                            JsonKindName(*children)));
    // Sized once before the recursion, so the references to child nodes passed down stay valid;
    // growing the vector meanwhile would move them.
    node.children.resize(children->size());
    for (size_t i = 0; i < children->size(); ++i) {
        if (Result r = ParseEntry((*children)[i], objectPath, {"children", i}, depth + 1,
                                  node.children[i]);
            !r)
            return r;
        // A child's size is final when its ParseEntry returns. The node starts at 1 for itself, so
        // children of sizes 1 and 3 make it 5. FindInFile and Walk compute object indexes from
        // these sums.
        node.size += node.children[i].size;
    }
    return Result::Success();
}

// Loads the named template and makes this node stand for its root. May change objectPath, which
// the caller goes on using for later messages.
PrefabParser::Result PrefabParser::ParseNested(const PrefabJson& entry,
                                               const std::string& parentPath,
                                               std::string& objectPath, Prefab::Node& node) {
    const PrefabJson& value = entry["prefab"];
    if (!value.is_string())
        return Fail(objectPath, fmt::format("\"prefab\": expected a template path, got {}",
                                            JsonKindName(value)));
    const auto nestedPath = PrefabLibrary::CheckPath(value.get<std::string>());
    if (!nestedPath) return Fail(objectPath, "\"prefab\": " + nestedPath.Error());
    const std::string& target = nestedPath.Value();
    // May parse a whole further file, and the files that one nests, before it returns.
    const PrefabLibrary::FileLoad load = library.LoadFile(target);
    switch (load.status) {
        case PrefabLibrary::Status::Ok:
            break;
        case PrefabLibrary::Status::NotFound:
            return Fail(objectPath, fmt::format("nested template \"{}\" not found", target));
        case PrefabLibrary::Status::Cycle:
            return Fail(objectPath, fmt::format("nested template \"{}\" forms a cycle: {}", target,
                                                load.error));
        // The error is already complete with its own file and object path, so the place of nesting
        // is added behind it; Fail would put this file in front as if the fault were here.
        case PrefabLibrary::Status::Invalid:
            return Result::Failure(
                fmt::format("{} (nested in {}: {})", load.error, file, objectPath));
    }
    // A nested entry stands for one object, while a scene can have several roots or none.
    if (load.prefab->IsScene())
        return Fail(objectPath,
                    fmt::format("nested file \"{}\" is a scene file, not a template", target));
    const Prefab::Node& root = load.prefab->Root();
    // Only an entry without "name" arrives here with an empty one, since ParseEntry refuses an
    // empty string. The object takes the template root's name, and the path switches from the
    // label to that name.
    if (node.name.empty()) {
        node.name = root.name;
        objectPath = Join(parentPath, node.name);
    }
    // Components and children are not copied: Components() and Children() read them through this
    // pointer, which also keeps the nested tree alive. Placement is copied because the entry may
    // replace it.
    node.nested = load.prefab;
    node.tag = root.tag;
    node.layer = root.layer;
    node.active = root.active;
    node.position = root.position;
    node.rotation = root.rotation;
    node.scale = root.scale;
    // Counts the objects of the nested tree as well, so that the indexes of objects after this one
    // skip over them.
    node.size = root.size;
    return Result::Success();
}

// An absent key leaves the node's value as it is: the Node default for a plain object, or the
// nested root's value that ParseNested copied.
PrefabParser::Result PrefabParser::ParsePlacement(const PrefabJson& entry,
                                                  const std::string& objectPath,
                                                  Prefab::Node& node) {
    auto wrong = [&](std::string_view key, const std::string& why) {
        return Fail(objectPath, fmt::format("\"{}\": {}", key, why));
    };
    if (auto tag = entry.find("tag"); tag != entry.end()) {
        auto value = ReadPlain<std::string>(*tag, *this);
        if (!value) return wrong("tag", value.Error());
        node.tag = value.Value();
    }
    if (auto layer = entry.find("layer"); layer != entry.end()) {
        if (layer->is_string()) {
            // An unknown name comes back negative and must not remain as a layer, hence the check
            // that fails the file.
            node.layer = Layers::NameToLayer(layer->get<std::string>());
            if (node.layer < 0)
                return wrong("layer",
                             fmt::format("unknown layer \"{}\"", layer->get<std::string>()));
        } else {
            const auto value = detail::ReadInteger(*layer, 0, Layers::COUNT - 1);
            if (!value) return wrong("layer", "expected a layer name or number: " + value.Error());
            node.layer = static_cast<int>(value.Value());
        }
    }
    if (auto active = entry.find("active"); active != entry.end()) {
        auto value = ReadPlain<bool>(*active, *this);
        if (!value) return wrong("active", value.Error());
        node.active = value.Value();
    }
    if (auto position = entry.find("position"); position != entry.end()) {
        auto value = ReadPlain<Vector3>(*position, *this);
        if (!value) return wrong("position", value.Error());
        node.position = value.Value();
    }
    if (auto rotation = entry.find("rotation"); rotation != entry.end()) {
        auto value = ReadPlain<Quaternion>(*rotation, *this);
        if (!value) return wrong("rotation", value.Error());
        node.rotation = value.Value();
    }
    if (auto scale = entry.find("scale"); scale != entry.end()) {
        auto value = ReadPlain<Vector3>(*scale, *this);
        if (!value) return wrong("scale", value.Error());
        node.scale = value.Value();
    }
    return Result::Success();
}

// Serves both entries of "components" and overrides. An override may also have "path" and is not
// asked for required fields. Plain values become setters at once; references are only recorded
// until ResolvePlan.
PrefabParser::Result PrefabParser::ParseComponent(const PrefabJson& entry,
                                                  const std::string& objectPath,
                                                  EntryLabel entryLabel, bool isOverride,
                                                  Prefab::ComponentPlan& plan) {
    auto label = [&] { return entryLabel.Text(); };
    if (!entry.is_object())
        return Fail(objectPath,
                    fmt::format("{}: expected an object, got {}", label(), JsonKindName(entry)));
    auto typeName = entry.find("type");
    if (typeName == entry.end()) return Fail(objectPath, label() + ": missing key \"type\"");
    if (!typeName->is_string())
        return Fail(objectPath, fmt::format("{}: \"type\": expected a component name, got {}",
                                            label(), JsonKindName(*typeName)));
    // The plan keeps pointers to this type and, for references, into its field table, so the
    // registry's entry must stay in place and unchanged as long as the Prefab is in use.
    plan.type = ComponentRegistry::Get().Find(typeName->get<std::string>());
    if (!plan.type)
        return Fail(objectPath,
                    fmt::format("unknown component \"{}\"", typeName->get<std::string>()));
    const std::string prefix = "component " + plan.type->name;
    for (const auto& [key, value] : entry.items()) {
        // These keys and "enabled" are handled before the field lookup, so a component field
        // registered under such a name would not be reached from a file.
        if (key == "type" || (isOverride && key == "path")) continue;
        if (key == "enabled") {
            if (!value.is_boolean())
                return Fail(objectPath, fmt::format("{}: \"enabled\": expected true or false, "
                                                    "got {}",
                                                    prefix, JsonKindName(value)));
            plan.enabled = value.get<bool>();
            continue;
        }
        const FieldDescriptor* field = plan.type->FindField(key);
        if (!field) return Fail(objectPath, fmt::format("{}: unknown field \"{}\"", prefix, key));
        auto fieldLabel = [&, &name = key] {
            return fmt::format("{}: field \"{}\"", prefix, name);
        };
        // The target may not be parsed yet, so only its path is stored here.
        if (field->reference) {
            if (Result r = ParseReference(value, *field, objectPath, fieldLabel(), plan); !r)
                return r;
            continue;
        }
        // A reader may call back into RequestTemplate, which uses this to say which field names
        // the template. The pointers refer to locals of this function and loop, so they are
        // cleared as soon as the reader returns, before its error is looked at.
        reading = {&objectPath, &prefix, &key};
        auto setter = field->read(value, *this);
        reading = {};
        if (!setter) return Fail(objectPath, fieldLabel() + ": " + setter.Error());
        plan.values.push_back(std::move(setter).Value());
    }
    // An override changes only some fields of a component that was checked for completeness in its
    // own file. This tests presence alone: a required single reference given as null is refused by
    // ParseReference instead.
    if (!isOverride)
        for (const FieldDescriptor& field : plan.type->fields)
            if (field.required && !entry.contains(field.name))
                return Fail(objectPath,
                            fmt::format("{}: missing field \"{}\"", prefix, field.name));
    return Result::Success();
}

// Checks the form of a reference and stores its paths as text; whether the objects exist is found
// out in ResolvePlan.
PrefabParser::Result PrefabParser::ParseReference(const PrefabJson& value,
                                                  const FieldDescriptor& field,
                                                  const std::string& objectPath,
                                                  const std::string& label,
                                                  Prefab::ComponentPlan& plan) {
    Prefab::Reference reference;
    reference.field = &field;
    // Returns the reason for a failure, or an empty string once the path has been added.
    auto readOne = [&](const PrefabJson& v) -> std::string {
        if (v.is_string()) {
            reference.paths.emplace_back(v.get<std::string>());
            return {};
        }
        // Null is refused only for a required single reference. In a list it is accepted even if
        // the field is required, so ["A", null] gives two entries, the second without a path.
        if (v.is_null() && !(field.required && !field.list)) {
            reference.paths.emplace_back(std::nullopt);
            return {};
        }
        return fmt::format("expected an object path{}, got {}", field.required ? "" : " or null",
                           JsonKindName(v));
    };
    if (field.list) {
        if (!value.is_array())
            return Fail(objectPath, fmt::format("{}: expected an array of object paths, got {}",
                                                label, JsonKindName(value)));
        for (size_t i = 0; i < value.size(); ++i)
            if (std::string why = readOne(value[i]); !why.empty())
                return Fail(objectPath, fmt::format("{}[{}]: {}", label, i, why));
    } else if (std::string why = readOne(value); !why.empty()) {
        return Fail(objectPath, fmt::format("{}: {}", label, why));
    }
    // A field that is not a list gets here with exactly one path, which the binder in FieldTable
    // depends on when it takes the first target.
    plan.references.push_back(std::move(reference));
    return Result::Success();
}

// Needs node.nested, so it runs after ParseNested. Each entry is matched to one object and one
// component of the nested tree and stored by index.
PrefabParser::Result PrefabParser::ParseOverrides(const PrefabJson& list,
                                                  const std::string& objectPath,
                                                  Prefab::Node& node) {
    if (!list.is_array())
        return Fail(objectPath,
                    fmt::format("\"overrides\": expected an array, got {}", JsonKindName(list)));
    for (size_t i = 0; i < list.size(); ++i) {
        const PrefabJson& entry = list[i];
        const std::string label = fmt::format("overrides[{}]", i);
        auto at = entry.is_object() ? entry.find("path") : entry.end();
        if (at == entry.end() || !at->is_string())
            return Fail(objectPath, label +
                                        ": expected an object with \"path\", \"type\" and "
                                        "fields");
        Prefab::Override override;
        override.path = at->get<std::string>();
        // Starts at the nested root with index 0: positions are counted within the nested tree,
        // not within this file.
        auto target = Outcome<Found>::Success({&node.nested->Root(), 0});
        if (!IsRoot(override.path)) {
            auto parts = SplitPath(override.path);
            if (!parts) return Fail(objectPath, label + ": " + parts.Error());
            target = Walk(node.nested->Root(), 0, parts.Value(), 0, override.path);
            if (!target) return Fail(objectPath, label + ": " + target.Error());
        }
        const std::string overridePath =
            IsRoot(override.path) ? objectPath : objectPath + "/" + override.path;
        if (Result r = ParseComponent(entry, overridePath, {"overrides", i}, true, override.values);
            !r)
            return r;
        const auto& components = target.Value().node->Components();
        // Takes the first component of exactly this type; a derived type does not match. With two
        // of the type at positions 1 and 3, the override applies to 1. ParseComponent has to come
        // first, as it sets the type compared here.
        auto same = std::find_if(components.begin(), components.end(),
                                 [&](const auto& c) { return c.type == override.values.type; });
        if (same == components.end())
            return Fail(overridePath, fmt::format("{}: no component {} on this object", label,
                                                  override.values.type->name));
        override.object = target.Value().index;
        override.component = static_cast<size_t>(same - components.begin());
        node.overrides.push_back(std::move(override));
    }
    return Result::Success();
}

// Resolves the references written in this file, for the node and its subtree. It needs the
// complete root list, because a path is looked up from the top of the file and not from the object
// that holds it.
PrefabParser::Result PrefabParser::ResolveNode(Prefab::Node& node, size_t index,
                                               const std::string& objectPath,
                                               const std::vector<Prefab::Node>& roots) {
    for (Prefab::ComponentPlan& plan : node.components)
        if (Result r = ResolvePlan(plan, objectPath, roots); !r) return r;
    // References in an override belong to the file that writes them, so they are looked up in
    // these roots although the component sits inside the nested template.
    for (Prefab::Override& override : node.overrides) {
        const std::string at =
            IsRoot(override.path) ? objectPath : objectPath + "/" + override.path;
        if (Result r = ResolvePlan(override.values, at, roots); !r) return r;
    }
    if (node.nested) return Result::Success();  // checked with its own file
    size_t child = index + 1;
    for (Prefab::Node& c : node.children) {
        if (Result r = ResolveNode(c, child, objectPath + "/" + c.name, roots); !r) return r;
        child += c.size;
    }
    return Result::Success();
}

// Fills "targets" in step with "paths", one index for each path, with NO_TARGET where the path is
// null.
PrefabParser::Result PrefabParser::ResolvePlan(Prefab::ComponentPlan& plan,
                                               const std::string& objectPath,
                                               const std::vector<Prefab::Node>& roots) {
    for (Prefab::Reference& reference : plan.references) {
        const FieldDescriptor& field = *reference.field;
        reference.targets.clear();
        for (size_t i = 0; i < reference.paths.size(); ++i) {
            auto label = [&] {
                return fmt::format("component {}: field \"{}\"{}", plan.type->name, field.name,
                                   field.list ? fmt::format("[{}]", i) : std::string());
            };
            const auto& targetPath = reference.paths[i];
            if (!targetPath) {
                reference.targets.push_back(Prefab::NO_TARGET);
                continue;
            }
            auto found = FindInFile(*targetPath, roots);
            if (!found) return Fail(objectPath, label() + ": " + found.Error());
            // An object or its Transform exists for any node found, but a component has to be
            // looked for. The test goes through IsA, so a derived type fits too, and Components()
            // also sees those of a nested template.
            if (field.targetKind == ReferenceKind::Component) {
                const auto& components = found.Value().node->Components();
                const bool fits =
                    std::any_of(components.begin(), components.end(),
                                [&](const auto& c) { return field.accepts(*c.type); });
                if (!fits)
                    return Fail(
                        objectPath,
                        fmt::format("{}: {} has no {} component", label(),
                                    IsRoot(*targetPath) ? std::string("the root object")
                                                        : "object \"" + *targetPath + "\"",
                                    ComponentRegistry::Get().DisplayName(field.targetType)));
            }
            reference.targets.push_back(found.Value().index);
        }
    }
    return Result::Success();
}

// Finds an object by its path and gives its pre-order index in this file. In a template the path
// begins below the root, whose own name is left out; in a scene its first part picks the root.
Outcome<PrefabParser::Found> PrefabParser::FindInFile(
    std::string_view targetPath, const std::vector<Prefab::Node>& roots) const {
    if (IsRoot(targetPath)) {
        // A scene has no single root that an empty path or "." could mean.
        if (scene)
            return Outcome<Found>::Failure(
                "in a scene file a path starts with a root object's name");
        return Outcome<Found>::Success({&roots.front(), 0});
    }
    auto parts = SplitPath(targetPath);
    if (!parts) return Outcome<Found>::Failure(parts.Error());
    if (!scene) return Walk(roots.front(), 0, parts.Value(), 0, targetPath);
    // A root's index is the sum of the sizes before it: after a root of 4 objects, the next one
    // has index 4. The loop goes on after a match so that a second root of the same name is
    // reported.
    size_t index = 0;
    const Prefab::Node* top = nullptr;
    size_t topIndex = 0;
    for (const Prefab::Node& root : roots) {
        if (root.name == parts.Value().front()) {
            if (top)
                return Outcome<Found>::Failure(
                    fmt::format("path \"{}\" is ambiguous: two root objects are named \"{}\"",
                                targetPath, root.name));
            top = &root;
            topIndex = index;
        }
        index += root.size;
    }
    // Walking begins at part 1, as part 0 named the root. A path with only that part ends at the
    // root itself.
    if (top) return Walk(*top, topIndex, parts.Value(), 1, targetPath);
    return Outcome<Found>::Failure(fmt::format("no object at path \"{}\" (no root object \"{}\")",
                                               targetPath, parts.Value().front()));
}

// Goes down one level for each part from "first" on, keeping the node and its pre-order index
// together. Children() reads through nested templates, so a path can lead into them.
Outcome<PrefabParser::Found> PrefabParser::Walk(const Prefab::Node& from, size_t index,
                                                const std::vector<std::string_view>& parts,
                                                size_t first, std::string_view targetPath) {
    Found at{&from, index};
    for (size_t p = first; p < parts.size(); ++p) {
        const Prefab::Node* next = nullptr;
        // The first child comes directly after its parent, and each sibling after the whole
        // subtree before it: under an object at 0, children of sizes 1, 3 and 1 have indexes 1, 2
        // and 5.
        size_t child = at.index + 1;
        size_t found = 0;
        // Two children of one name would make the path mean whichever comes first.
        for (const Prefab::Node& c : at.node->Children()) {
            if (c.name == parts[p]) {
                if (next)
                    return Outcome<Found>::Failure(fmt::format(
                        "path \"{}\" is ambiguous: \"{}\" has two children named \"{}\"",
                        targetPath, at.node->name, parts[p]));
                next = &c;
                found = child;
            }
            child += c.size;
        }
        if (!next)
            return Outcome<Found>::Failure(
                fmt::format("no object at path \"{}\" (\"{}\" has no child \"{}\")", targetPath,
                            at.node->name, parts[p]));
        at = {next, found};
    }
    return Outcome<Found>::Success(at);
}

// Called by field readers through FieldReadContext. Only the form of the path is checked here; the
// library checks the template itself when the outermost load is complete.
Outcome<PrefabRef> PrefabParser::RequestTemplate(std::string_view templatePath) {
    const auto checked = PrefabLibrary::CheckPath(templatePath);
    if (!checked) return Outcome<PrefabRef>::Failure(checked.Error());
    // The place is written out as text now, because the pointers in "reading" are cleared when the
    // reader returns and the library may need the message later. Outside a component field only
    // the file is named.
    std::string where = file;
    if (reading.objectPath)
        where = fmt::format("{}: {}: {}: field \"{}\"", file, *reading.objectPath,
                            *reading.component, *reading.field);
    return Outcome<PrefabRef>::Success(library.RequestTemplate(checked.Value(), std::move(where)));
}

}  // namespace platform
