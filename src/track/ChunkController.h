#pragma once
// Shows an endless stretch of scenery with a fixed set of chunks: each frame every chunk
// compares itself with the camera, and late in the frame a chunk the camera has passed moves
// to the far end of the row, its ground starting where the last chunk's ends.
#include "platform/engine/Component.h"

#include <vector>

namespace platform {
class Camera;
class GameObject;
}  // namespace platform

namespace Korvane {

class Chunk;

class ChunkController : public platform::Component {
public:
    static constexpr float RESET_SPACING = 9.3f;  ///< world units between chunk origins

    std::vector<Chunk*> chunks;  ///< from its descendants, in hierarchy order; front: rearmost
    platform::Camera* camera = nullptr;  ///< the main camera, when created (or once there is one)

    /// Moves chunk `indexOfChunk` to the end of the list, its ground directly after the
    /// ground of the previous last chunk.
    void UpdateFutureChunk(int indexOfChunk);
    /// The mirror for moving backwards: the chunk goes to the front of the list, its ground
    /// ending where the first chunk's starts. Nothing in the game moves backwards yet.
    void UpdatePastChunk(int indexOfChunk);
    /// Collects the chunks again and places chunk i at z = RESET_SPACING * i.
    void ResetPosition();

    void OnCreate() override;
    void OnUpdate() override;
    void OnLateUpdate() override;

private:
    void TakeMainCamera();

    platform::GameObject* cameraObject = nullptr;  ///< to tell whether `camera` still lives
    std::vector<Chunk*> flagged;                   ///< reused every frame
};

}  // namespace Korvane
