/*
 * Keeps a copy of the panes and slot places behind one mutex, so that readers never touch live
 * panes. Publish and Clear write it, and the getters read it. Pane rects are stored relative to
 * their layout and moved by the slot's place only on the way out, so a slot can move without its
 * panes being published again.
 */
#include "app/screen/CShownPanes.h"

void CShownPanes::Publish(SUpdate update) {
    std::lock_guard<std::mutex> lock(m_lock);
    // A listed slot has its panes replaced whole; slots not listed keep what was last published.
    for (auto& [slot, panes] : update.slots)
        if (slot >= 0 && slot < LAYOUT_COUNT)
            m_panes[static_cast<size_t>(slot)] = std::move(panes);
    if (update.placesKnown)
        m_places = update.places;
}

void CShownPanes::Clear() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_places.fill(SPlace{});
    for (auto& panes : m_panes)
        panes.clear();
}

bool CShownPanes::IsShown(int32_t slot) const {
    std::lock_guard<std::mutex> lock(m_lock);
    return slot >= 0 && slot < LAYOUT_COUNT && m_places[static_cast<size_t>(slot)].shown;
}

// Takes no lock itself: the caller must hold m_lock, and the pointer holds only until the lock is
// released, since Publish replaces the vectors.
const CShownPanes::SPane* CShownPanes::Find(int32_t slot, const char* name) const {
    if (slot < 0 || slot >= LAYOUT_COUNT || name == nullptr)
        return nullptr;
    for (const SPane& pane : m_panes[static_cast<size_t>(slot)])
        if (pane.name == name)
            return &pane;
    return nullptr;
}

bool CShownPanes::GetPaneRect(int32_t slot, const char* name, SPaneRect* rect) const {
    std::lock_guard<std::mutex> lock(m_lock);
    const SPane* pane = Find(slot, name);
    if (pane == nullptr || rect == nullptr)
        return false;
    // Find has already refused a slot out of range, so the index needs no second check.
    const SPlace& place = m_places[static_cast<size_t>(slot)];
    *rect = pane->rect;
    rect->left += place.x;
    rect->right += place.x;
    rect->top += place.y;
    rect->bottom += place.y;
    return true;
}

bool CShownPanes::GetPaneText(int32_t slot, const char* name, std::string* text) const {
    std::lock_guard<std::mutex> lock(m_lock);
    const SPane* pane = Find(slot, name);
    if (pane == nullptr || text == nullptr)
        return false;
    *text = pane->text;
    return true;
}

std::vector<CShownPanes::SPane> CShownPanes::GetPanes(int32_t slot) const {
    std::lock_guard<std::mutex> lock(m_lock);
    if (slot < 0 || slot >= LAYOUT_COUNT)
        return {};
    std::vector<SPane> panes = m_panes[static_cast<size_t>(slot)];
    const SPlace& place = m_places[static_cast<size_t>(slot)];
    for (SPane& pane : panes) {
        pane.rect.left += place.x;
        pane.rect.right += place.x;
        pane.rect.top += place.y;
        pane.rect.bottom += place.y;
    }
    return panes;
}
