#pragma once
// Implemented by objects the tick manager (ProcessingUpdate) drives once per rendered frame.
namespace CommanTickManager {

class ITick {
public:
    virtual ~ITick() = default;
    virtual void Tick() = 0;

protected:
    ITick() = default;
    ITick(const ITick&) = default;
    ITick& operator=(const ITick&) = default;
};

}  // namespace CommanTickManager
