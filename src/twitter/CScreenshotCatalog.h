#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// One picture of the screenshot folder: its name inside the folder, its creation time in local time and
// its size.
struct STwitterPictureData {
    std::string fileName;
    uint16_t year = 0;
    uint8_t month = 0;
    uint8_t day = 0;
    uint8_t hour = 0;
    uint8_t minute = 0;
    uint8_t second = 0;
    uint64_t size = 0;
};

// The pictures found by the last scan of the screenshot folder and the selection of up to four of them
// for the tweet being written. The slots hold catalogue indexes and are not packed: the n-th selected
// picture is the n-th slot that is not -1. A rescan keeps the slots, which then refer to the new records.
class CScreenshotCatalog {
public:
    static constexpr int kSlots = 4;
    // Names longer than a record holds are left out of the catalogue.
    static constexpr size_t kMaxNameBytes = 255;

    // Rebuilds the catalogue from the folder's regular files whose extension is "jpg", "JPG", "jpeg",
    // "JPEG", "jpe" or "JPE", in byte order of their names (so indexes and ties do not depend on the file
    // system's order). A folder that cannot be read gives an empty catalogue.
    void ScanPictures(const std::filesystem::path& folder);
    const std::filesystem::path& Folder() const { return m_folder; }

    int GetPictureCount() const { return static_cast<int>(m_pictures.size()); }
    const STwitterPictureData* GetPicture(unsigned i) const;
    uint64_t GetPictureSize(unsigned i) const;
    // The newest record by creation time; the later index wins a tie; 0 for an empty catalogue.
    int FindNewestPicture() const { return NewestOf(m_pictures); }
    static int NewestOf(const std::vector<STwitterPictureData>& pictures);

    int GetSelectedPictureCount() const { return m_selectedCount; }
    void SetSelectedPictureCount(int n) { m_selectedCount = n; }
    void SetSelectedSlot(int slot, int index);
    int GetSelectedSlot(int slot) const { return slot >= 0 && slot < kSlots ? m_slots[slot] : -1; }
    bool IsSlotSelected(unsigned slot) const { return slot < kSlots && m_slots[slot] != -1; }
    // The record of the n-th selected picture: null when fewer than n + 1 slots are used, a record with an
    // empty name when the slot's index lies beyond the catalogue.
    const STwitterPictureData* GetSelectedPicture(int n) const;
    uint64_t GetSelectedPictureSize(int n) const;
    // Empties the n-th used slot; the others keep their places.
    void UnselectPicture(int n);

    bool IsAttachPictures() const { return m_attach; }
    void SetAttachPictures(bool attach) { m_attach = attach; }
    // The status of a post that failed, kept with the selection so that the next status entry opens with
    // both for another try; false when there is none.
    bool HasUnsentStatus() const { return m_hasUnsent; }
    const std::string& UnsentStatus() const { return m_unsent; }
    void KeepUnsentStatus(const std::string& text) {
        m_unsent = text;
        m_hasUnsent = true;
    }
    void ForgetUnsentStatus() {
        m_unsent.clear();
        m_hasUnsent = false;
    }

    bool IsPreviewRequested() const { return m_preview; }
    void SetPreviewRequested(bool requested) { m_preview = requested; }

    // Scans the folder and selects only its newest picture (index 0 even in an empty catalogue); returns
    // the file name to show as the first thumbnail ("" when there is none).
    std::string SelectNewestPicture(const std::filesystem::path& folder);

    static bool IsJpegExtension(const std::string& extension);

private:
    int SlotOfSelected(int n) const;

    std::filesystem::path m_folder;
    std::vector<STwitterPictureData> m_pictures;
    int m_slots[kSlots] = {-1, -1, -1, -1};
    int m_selectedCount = 0;
    bool m_attach = false;
    bool m_preview = false;
    bool m_hasUnsent = false;
    std::string m_unsent;
    STwitterPictureData m_emptyRecord;
};
