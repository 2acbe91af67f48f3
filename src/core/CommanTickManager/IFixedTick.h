#pragma once
// Implemented by objects the tick manager (ProcessingUpdate) drives once per fixed physics step.
namespace CommanTickManager {

class IFixedTick {
public:
    virtual ~IFixedTick() = default;
    virtual void FixedTick() = 0;

protected:
    IFixedTick() = default;
    IFixedTick(const IFixedTick&) = default;
    IFixedTick& operator=(const IFixedTick&) = default;
};

}  // namespace CommanTickManager
