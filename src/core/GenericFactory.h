#pragma once
// A configuration asset that makes copies of one configured template object. For now the
// template is a value and a new instance is a value copy of it.
#include <concepts>
#include <utility>

namespace Korvane {

template <typename T>
class GenericFactory {
public:
    GenericFactory() = default;
    explicit GenericFactory(T templateValue) : templateObject(std::move(templateValue)) {}
    virtual ~GenericFactory() = default;

    /// The template (configured as "template"; the word is reserved in C++).
    T templateObject{};

    /// A new copy of the template; later changes to either leave the other alone.
    T GetNewInstance() const requires std::copy_constructible<T> { return templateObject; }
};

}  // namespace Korvane
