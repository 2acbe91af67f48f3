#pragma once
// Base of configuration assets that perform a service on objects of type T; by default the
// service does nothing.
namespace Korvane {

template <typename T>
class GenericFactoryService {
public:
    virtual ~GenericFactoryService() = default;

    virtual void DoService(T) {}
};

}  // namespace Korvane
