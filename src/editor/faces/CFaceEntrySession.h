#pragma once
#include <cstdint>
#include <vector>

class CRegisteredGeneralStore;
struct SFaceBlock;

// One visit of the face registration screen: faces stored into user face files, each file the visit
// replaces kept once in the backup folder, and the two ways out. Cancelling puts every file back as it was
// before the visit; leaving commits by deleting the backup folder. A backup copy that cannot be put back
// stays in the backup folder (the folder is then kept) and the slot stays marked as backed up, so the
// user's old face is never lost.
class CFaceEntrySession {
public:
    explicit CFaceEntrySession(CRegisteredGeneralStore& store) : m_store(store) {}

    // Writes the face as the slot's file (0..9,998); false when nothing was written.
    bool StoreFace(uint32_t slot, const SFaceBlock& block);
    bool FacesWritten() const { return m_facesWritten; }

    // Puts back every file of the visit; false when some backup copy could not be put back (those slots
    // are listed by UnrestoredSlots).
    bool RollBack();
    const std::vector<uint32_t>& UnrestoredSlots() const { return m_unrestored; }

    // Leaving the screen: the backup folder goes (unless it holds a copy that could not be put back) and
    // the visit's marks are cleared.
    void Leave();

private:
    CRegisteredGeneralStore& m_store;
    bool m_facesWritten = false;
    std::vector<uint32_t> m_unrestored;
};
