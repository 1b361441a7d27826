/*
 * Builds a list of records from the JPEG files of one folder and keeps which of them go with a
 * tweet. A scan gathers the names first, sorts them, and only then asks for each file's time and
 * size. Selection calls take a position among the used slots: SlotOfSelected turns it into a slot,
 * and the index stored there leads to the record. Record pointers point into the vector, so the
 * next scan invalidates them.
 */
#include "twitter/CScreenshotCatalog.h"

#include "platform/base/Clock.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <tuple>

namespace {

// The file's creation time where the file system keeps one, else its last change.
bool PictureTimeOf(const std::filesystem::path& path, std::time_t* seconds, uint64_t* size) {
    struct statx info {};
    // Without following links, a symbolic link is described as itself and fails the regular-file
    // test below. The kernel may leave the birth time out, so its bit in stx_mask has to be
    // checked before use.
    if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME | STATX_MTIME | STATX_SIZE | STATX_TYPE,
                &info) != 0)
        return false;
    if (!S_ISREG(info.stx_mode))
        return false;
    // While the calendar is fixed (a replayed run) the program's own stamp on its last write: a birth time is
    // the machine's.
    const bool born = (info.stx_mask & STATX_BTIME) != 0 && !platform::IsCalendarFixed();
    *seconds = born ? static_cast<std::time_t>(info.stx_btime.tv_sec) : static_cast<std::time_t>(info.stx_mtime.tv_sec);
    *size = info.stx_size;
    return true;
}

}  // namespace

bool CScreenshotCatalog::IsJpegExtension(const std::string& extension) {
    static const char* const kExtensions[] = {"jpg", "JPG", "jpeg", "JPEG", "jpe", "JPE"};
    return std::any_of(std::begin(kExtensions), std::end(kExtensions),
                       [&](const char* e) { return extension == e; });
}

void CScreenshotCatalog::ScanPictures(const std::filesystem::path& folder) {
    m_folder = folder;
    m_pictures.clear();
    std::vector<std::string> names;
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    if (error)
        return;
    for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
        // A read error midway ends the walk, but the names gathered so far are still catalogued.
        if (error)
            break;
        const std::string name = it->path().filename().string();
        // The last dot counts, so "a.b.JPG" passes as "JPG", while "a.Jpg" fails because the
        // comparison is exact.
        const size_t dot = name.rfind('.');
        if (dot == std::string::npos || name.size() > kMaxNameBytes || !IsJpegExtension(name.substr(dot + 1)))
            continue;
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        std::time_t seconds = 0;
        uint64_t size = 0;
        if (!PictureTimeOf(folder / name, &seconds, &size))
            continue;  // a folder, a link or a file gone since
        std::tm local {};
        if (::localtime_r(&seconds, &local) == nullptr)
            continue;
        STwitterPictureData record;
        record.fileName = name;
        // tm counts years from 1900 and months from 0: 124 and 2 become 2024 and 3.
        record.year = static_cast<uint16_t>(local.tm_year + 1900);
        record.month = static_cast<uint8_t>(local.tm_mon + 1);
        record.day = static_cast<uint8_t>(local.tm_mday);
        record.hour = static_cast<uint8_t>(local.tm_hour);
        record.minute = static_cast<uint8_t>(local.tm_min);
        // tm_sec can be 60 in a leap second; the record stays within 0-59.
        record.second = static_cast<uint8_t>(std::min(local.tm_sec, 59));
        record.size = size;
        m_pictures.push_back(std::move(record));
    }
}

// A slot's -1 cast to unsigned becomes the largest value, so it fails the bounds test and gives
// null.
const STwitterPictureData* CScreenshotCatalog::GetPicture(unsigned i) const {
    return i < m_pictures.size() ? &m_pictures[i] : nullptr;
}

uint64_t CScreenshotCatalog::GetPictureSize(unsigned i) const {
    return i < m_pictures.size() ? m_pictures[i].size : 0;
}

// Tuples compare from the year down to the second. With times 10:00, 12:00 and 12:00 best goes 0,
// 1, 2.
int CScreenshotCatalog::NewestOf(const std::vector<STwitterPictureData>& pictures) {
    auto key = [](const STwitterPictureData& p) {
        return std::make_tuple(p.year, p.month, p.day, p.hour, p.minute, p.second);
    };
    int best = 0;
    for (size_t i = 1; i < pictures.size(); ++i)
        if (key(pictures[i]) >= key(pictures[static_cast<size_t>(best)]))
            best = static_cast<int>(i);
    return best;
}

// Leaves the selected count alone; the caller sets it separately. Every negative index is stored
// as -1, the one value the other methods read as unused.
void CScreenshotCatalog::SetSelectedSlot(int slot, int index) {
    if (slot >= 0 && slot < kSlots)
        m_slots[slot] = index < 0 ? -1 : index;
}

int CScreenshotCatalog::SlotOfSelected(int n) const {
    if (n < 0)
        return -1;
    // n drops only at used slots. With slots {-1, 5, -1, 2} and n = 1, slot 1 lowers n to 0 and
    // slot 3 is returned.
    for (int slot = 0; slot < kSlots; ++slot)
        if (m_slots[slot] != -1 && n-- == 0)
            return slot;
    return -1;
}

const STwitterPictureData* CScreenshotCatalog::GetSelectedPicture(int n) const {
    const int slot = SlotOfSelected(n);
    if (slot < 0)
        return nullptr;
    const STwitterPictureData* record = GetPicture(static_cast<unsigned>(m_slots[slot]));
    return record != nullptr ? record : &m_emptyRecord;
}

uint64_t CScreenshotCatalog::GetSelectedPictureSize(int n) const {
    const STwitterPictureData* record = GetSelectedPicture(n);
    return record != nullptr ? record->size : 0;
}

void CScreenshotCatalog::UnselectPicture(int n) {
    const int slot = SlotOfSelected(n);
    if (slot < 0)
        return;
    m_slots[slot] = -1;
    // The count is set apart from the slots, so it may already be 0 here and must not go negative.
    if (m_selectedCount > 0)
        --m_selectedCount;
}

std::string CScreenshotCatalog::SelectNewestPicture(const std::filesystem::path& folder) {
    ScanPictures(folder);
    const int newest = FindNewestPicture();
    // In an empty catalogue this stores index 0 with a count of 1; GetPicture then finds no record
    // and the returned name is empty.
    m_slots[0] = newest;
    m_slots[1] = m_slots[2] = m_slots[3] = -1;
    m_attach = true;
    m_selectedCount = 1;
    const STwitterPictureData* record = GetPicture(static_cast<unsigned>(newest));
    return record != nullptr ? record->fileName : std::string();
}
