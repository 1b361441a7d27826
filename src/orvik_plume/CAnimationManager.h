#pragma once
#include <memory>
#include <mutex>
#include <vector>

namespace orvik_plume {

class CAnimationObject;

// The running pane animations: stepped once per drawn frame on the render thread, finished ones deleted in
// the same step. Every operation holds the lock, so animations may be added from any thread.
class CAnimationManager {
public:
    // Made on first use; lives until the process ends (Shutdown empties it).
    static CAnimationManager& GetInstance();

    // Takes ownership and returns true, or refuses (false, the caller keeps and deletes the object) a null
    // object, one already listed, or one whose pane a listed animation already animates.
    bool Add(CAnimationObject* animation);
    // Steps every animation in order, then deletes the finished ones.
    bool Update();
    void DeleteAll();
    // Deletes the animations of one slot's panes (before its layout goes); how many went.
    size_t DeleteForSlot(int32_t slot);
    void Shutdown() { DeleteAll(); }
    size_t GetCount() const;

private:
    CAnimationManager() = default;

    mutable std::mutex m_lock;
    std::vector<std::unique_ptr<CAnimationObject>> m_animations;
};

}  // namespace orvik_plume
