/*
 * Decides which catalogue faces the selection list offers, and translates between its buttons,
 * scroll lines and entries. Each entry must pass every test of the filter; the survivors keep
 * catalogue order until they are sorted by category. The search that the filter applies is set up
 * by the text entry's result, so both must agree on the meaning of searchField.
 */
#include "editor/faces/FaceListRules.h"

#include "data/CFaceCatalog.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr uint32_t kCustomFirst = 8000;
constexpr uint32_t kCustomLast = 8999;
constexpr uint32_t kUserFirst = 9000;
constexpr uint32_t kUserLast = 18998;

bool PassesFaceFilter(const SFaceCatalogEntry& entry, uint32_t index, const SFaceListFilter& filter,
                      const std::function<bool(uint32_t)>& hasUserFace, const IContentPresence* content) {
    if (!entry.IsUsable(content))
        return false;
    // The scenario's own faces are not the catalogue's to offer.
    if (index >= kCustomFirst && index <= kCustomLast)
        return false;
    // Index 9000 is user slot 0 and 18998 is slot 9998. Without a callback no user face is listed.
    if (index >= kUserFirst && index <= kUserLast && (!hasUserFace || !hasUserFace(index - kUserFirst)))
        return false;
    if (filter.category != 0 && entry.category != static_cast<uint32_t>(filter.category))
        return false;
    // Category 1 ignores the syllabary row, so a row chosen earlier does not narrow it.
    if (filter.category != 1 && filter.nameHead != 0 && entry.GetKanaRow() != filter.nameHead)
        return false;
    // The length is bounded by the array, so text that fills it without a terminator is not read
    // past its end.
    const std::string_view search(filter.search, strnlen(filter.search, sizeof(filter.search)));
    if (search.empty())
        return true;
    if (filter.searchField == 0)
        return FaceTextMatches(std::string_view(entry.GetNameBlock(), strnlen(entry.GetNameBlock(), sizeof(entry.nameBlock))), search);
    if (filter.searchField == 1)
        return FaceTextMatches(std::string_view(entry.GetReading(), strnlen(entry.GetReading(), sizeof(entry.reading))), search);
    // A non-empty search with any other field value matches nothing.
    return false;
}

}  // namespace

bool FaceTextMatches(std::string_view text, std::string_view search) { return text.find(search) != std::string_view::npos; }

std::vector<const SFaceCatalogEntry*> BuildFaceCatalogueList(const CFaceCatalog& catalog, const SFaceListFilter& filter,
                                                            const std::function<bool(uint32_t)>& hasUserFace,
                                                            const IContentPresence* content) {
    std::vector<const SFaceCatalogEntry*> list;
    for (uint32_t i = 0; i < static_cast<uint32_t>(kFaceCatalogRows); ++i) {
        const SFaceCatalogEntry* entry = catalog.GetEntry(i);
        if (entry != nullptr && PassesFaceFilter(*entry, i, filter, hasUserFace, content))
            list.push_back(entry);
    }
    return list;
}

void SortFacesByCategory(std::vector<const SFaceCatalogEntry*>& entries) {
    // The order must stay stable, because equal categories rely on it to keep their catalogue
    // order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const SFaceCatalogEntry* a, const SFaceCatalogEntry* b) { return a->category < b->category; });
}

int32_t FaceButtonToIndex(int32_t id, int32_t topLine) {
    if (id < kFaceButtonFirstId || id >= kFaceButtonFirstId + kFaceButtons)
        return kUserFaceSlots;
    const int64_t index = static_cast<int64_t>(id - kFaceButtonFirstId) + static_cast<int64_t>(topLine) * kFaceColumns;
    return index > kFaceCatalogRows - 1 || index < 0 ? kUserFaceSlots : static_cast<int32_t>(index);
}

bool FaceScrollDropsCache(int32_t fromLine, int32_t toLine) { return std::abs(toLine - fromLine) >= kFaceCacheResetJump; }

void ApplyFaceSearch(SFaceListFilter& filter, bool decided, std::string_view name, std::string_view reading) {
    std::memset(filter.search, 0, sizeof(filter.search));
    // Cancelling, or deciding with both texts empty, ends here with no search; the category and
    // row filters are untouched.
    filter.searchField = 2;
    if (!decided)
        return;
    const std::string_view chosen = !name.empty() ? name : reading;
    if (chosen.empty())
        return;
    filter.searchField = !name.empty() ? 0 : 1;
    CopyShiftJisField(filter.search, sizeof(filter.search), chosen);
}
