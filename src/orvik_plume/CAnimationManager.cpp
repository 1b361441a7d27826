/*
 * Owns the running animations and steps them under one lock. Add takes ownership, Update steps
 * each animation and then destroys the finished ones, and the delete methods drop them by slot or
 * all together. The mutex is not recursive and is held throughout, so an animation's Step or
 * destructor must not call back into the manager.
 */
#include "orvik_plume/CAnimationManager.h"

#include "orvik_plume/CAnimationObject.h"

#include <algorithm>

namespace orvik_plume {

CAnimationManager& CAnimationManager::GetInstance() {
    // Allocated and not deleted, so no destructor runs at program exit.
    static CAnimationManager* manager = new CAnimationManager();
    return *manager;
}

bool CAnimationManager::Add(CAnimationObject* animation) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (animation == nullptr) return false;
    // A pane has one listed animation at a time; on false the manager has not taken ownership.
    for (const auto& listed : m_animations)
        if (listed.get() == animation || listed->GetPane() == animation->GetPane()) return false;
    if (m_animations.size() == m_animations.capacity()) m_animations.reserve(m_animations.size() + 64);
    m_animations.emplace_back(animation);
    return true;
}

bool CAnimationManager::Update() {
    std::lock_guard<std::mutex> lock(m_lock);
    for (const auto& animation : m_animations) animation->Step();
    m_animations.erase(std::remove_if(m_animations.begin(), m_animations.end(),
                                      [](const std::unique_ptr<CAnimationObject>& a) { return a->IsFinished(); }),
                       m_animations.end());
    return true;
}

void CAnimationManager::DeleteAll() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_animations.clear();
    m_animations.shrink_to_fit();
}

size_t CAnimationManager::DeleteForSlot(int32_t slot) {
    std::lock_guard<std::mutex> lock(m_lock);
    const size_t before = m_animations.size();
    std::erase_if(m_animations, [slot](const std::unique_ptr<CAnimationObject>& a) { return a->GetSlot() == slot; });
    return before - m_animations.size();
}

size_t CAnimationManager::GetCount() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_animations.size();
}

}  // namespace orvik_plume
