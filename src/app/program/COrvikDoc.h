#pragma once
#include "orvik_plume/CBaseView.h"

#include <cstdint>

// The application's document: one word, cleared whenever the flow returns to the title.
class COrvikDoc : public orvik_plume::CDocument {
public:
    uint32_t GetWord() const { return m_word; }
    void SetWord(uint32_t word) { m_word = word; }
    // Sets the application state to quit when quit is true; always true (a view's can-close answer).
    bool RequestQuit(bool quit);

private:
    uint32_t m_word = 0;
};
