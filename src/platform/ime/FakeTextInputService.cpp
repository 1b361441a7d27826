/*
 * Plays the input method from stored state: the test side sets a composition or candidates and
 * notifies the target, which can then read them back through the service interface. Calls without
 * a target still update the state but notify nobody.
 */
#include "platform/ime/FakeTextInputService.h"

namespace platform::ime {

void FakeTextInputService::Open(int32_t mode) {
    m_mode = mode;
    m_open = mode != TEXT_INPUT_CLOSED;
}

// The target stays set and is not notified.
void FakeTextInputService::Close() {
    m_open = false;
    m_mode = TEXT_INPUT_CLOSED;
    m_composition = {};
    m_candidates = {};
}

bool FakeTextInputService::GetCandidates(SCandidateList* out) const {
    *out = m_candidates;
    return !m_candidates.candidates.empty();
}

std::string FakeTextInputService::TakeComposition() {
    // Copied before the reset, which would otherwise empty it. The text goes to the caller and the
    // target gets no callback.
    std::string text = m_composition.text;
    m_composition = {};
    m_candidates = {};
    return text;
}

void FakeTextInputService::SetCandidateRect(int32_t x, int32_t y, int32_t width, int32_t height) {
    candidateX = x;
    candidateY = y;
    candidateWidth = width;
    candidateHeight = height;
}

void FakeTextInputService::Compose(const std::string& text, uint32_t cursor, uint32_t clauseStart,
                                   uint32_t clauseEnd) {
    m_composition = {text, cursor, clauseStart, clauseEnd};
    if (m_target != nullptr) m_target->OnCompositionChanged();
}

void FakeTextInputService::SetCandidates(const SCandidateList& list) {
    m_candidates = list;
    if (m_target != nullptr) m_target->OnCompositionChanged();
}

void FakeTextInputService::Commit(const std::string& text) {
    // Cleared before the callback, so a target that queries the service while handling the commit
    // finds no composition. Empty text still clears but is not delivered.
    m_composition = {};
    m_candidates = {};
    if (m_target != nullptr && !text.empty()) m_target->OnTextCommit(text);
}

void FakeTextInputService::Key(uint32_t virtualKey) {
    if (m_target != nullptr) m_target->OnTextKey(virtualKey);
}

void FakeTextInputService::Type(const std::string& bytes) {
    // The target is tested for each byte, since handling one may change or remove it.
    for (char byte : bytes)
        if (m_target != nullptr) m_target->OnTextChar(static_cast<uint8_t>(byte));
}

}  // namespace platform::ime
