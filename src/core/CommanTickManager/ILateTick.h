#pragma once
// Implemented by objects the tick manager (ProcessingUpdate) drives once per frame, after all
// ordinary per-frame work.
namespace CommanTickManager {

class ILateTick {
public:
    virtual ~ILateTick() = default;
    virtual void LateTick() = 0;

protected:
    ILateTick() = default;
    ILateTick(const ILateTick&) = default;
    ILateTick& operator=(const ILateTick&) = default;
};

}  // namespace CommanTickManager
