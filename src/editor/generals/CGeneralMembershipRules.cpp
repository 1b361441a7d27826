/*
 * Decides what a change to one general does to the countries, influences and other generals around
 * him. A Change method compares the new value with the record, picks a question by the post he
 * holds, and on consent edits the working copy; its return value tells the caller whether to go
 * on. Posts are looked up in the working copy, so they have to be read before a step that deletes
 * an influence or detaches the general. The setters keep the record and the working general in
 * step, and Reload brings the record up to date after an influence is deleted.
 */
#include "editor/generals/CGeneralMembershipRules.h"

#include "data/CEditWorkingData.h"
#include "data/ScenarioEditing.h"

namespace {

constexpr uint8_t kNoneByte = 255;

}  // namespace

// An empty governor or strategist field holds NO_GENERAL as well, so that number is ruled out
// before the working copy is asked.
bool CGeneralMembershipRules::IsRuler() const { return m_editIndex != NO_GENERAL && m_working.IsRuler(m_editIndex); }
bool CGeneralMembershipRules::IsGovernor() const { return m_editIndex != NO_GENERAL && m_working.IsGovernor(m_editIndex); }
bool CGeneralMembershipRules::IsStrategist() const {
    return m_editIndex != NO_GENERAL && m_working.IsStrategist(m_editIndex);
}

void CGeneralMembershipRules::SetStatus(uint8_t status) {
    m_record.status = status;
    if (WritesWorking())
        if (SWorkingGeneral* g = m_working.FindGeneral(m_editIndex))
            g->status = status;
}

void CGeneralMembershipRules::SetInfluence(uint8_t influence) {
    m_record.influence = influence;
    if (WritesWorking())
        if (SWorkingGeneral* g = m_working.FindGeneral(m_editIndex))
            g->influence = influence;
}

void CGeneralMembershipRules::SetCountry(uint8_t country) {
    m_record.country = country;
    if (WritesWorking())
        if (SWorkingGeneral* g = m_working.FindGeneral(m_editIndex))
            g->country = country;
}

// A general gives up his posts while he still holds them: the detach runs before his new status is written,
// so that a governor's country is let go.
void CGeneralMembershipRules::Detach(bool alsoWorking) { DetachGeneralRecord(m_record, m_editIndex, alsoWorking && WritesWorking()); }

void CGeneralMembershipRules::Reload() {
    // The limit of 999 also keeps NO_GENERAL out, so a general not yet in the scenario keeps his
    // record as it is.
    if (!m_scenario || m_editIndex >= 999)
        return;
    if (const SWorkingGeneral* g = m_working.FindGeneral(m_editIndex)) {
        // The link is saved across the export and put back, so the record stays in its own chain
        // whatever the export writes there.
        SGeneralData* next = m_record.next;
        CEditWorkingData::ExportGeneral(*g, m_record);
        m_record.next = next;
    }
}

void CGeneralMembershipRules::DeleteInfluenceNumber(uint8_t influence) {
    if (SWorkingInfluence* record = m_working.FindInfluence(influence))
        DeleteInfluence(*record);
    Reload();
}

void CGeneralMembershipRules::DeleteOwnInfluence() {
    if (SWorkingInfluence* record = m_working.FindInfluenceOfRuler(m_editIndex))
        DeleteInfluence(*record);
    Reload();
}

// Only working generals are moved. When the edited general is among them, his working entry
// changes here while m_record keeps the old country until the caller writes it.
void CGeneralMembershipRules::MoveCountryGenerals(uint8_t from, uint8_t to, uint8_t influence) {
    for (uint32_t i = 0; i < 999; ++i) {
        SWorkingGeneral* g = m_working.GetGeneral(i);
        if (g == nullptr || g->name[0] == '\0' || g->status != GENERAL_STATUS_SERVING || g->country != from)
            continue;
        if (influence == kNoneByte || g->influence == influence)
            g->country = to;
    }
}

// The new country joins the influence under this general; the old one is let go when it was the influence's.
void CGeneralMembershipRules::TakeCountry(uint8_t from, uint8_t to, uint8_t influence) {
    // Moving from 5 to 7 under influence 2: country 7 gets owner 2 and this governor, influence
    // 2's serving generals in 5 go to 7, and 5 loses owner and governor if 2 held it. The two
    // countries must differ, or the one just taken would be released again at the end;
    // ChangeCountry turns equal numbers away first.
    if (SWorkingCountry* country = m_working.FindCountry(to)) {
        country->owner = influence;
        country->governor = m_editIndex;
    }
    MoveCountryGenerals(from, to, influence);
    if (SWorkingCountry* old = m_working.FindCountry(from); old != nullptr && old->owner == influence) {
        old->owner = kNoneByte;
        old->governor = NO_GENERAL;
    }
}

void CGeneralMembershipRules::DropStrategistOf(uint8_t influence) {
    // Callers pass the influence held before the change. If the record still carries it, he has
    // not left and keeps the post.
    if (m_record.influence == influence || m_editIndex == NO_GENERAL)
        return;
    if (SWorkingInfluence* record = m_working.FindInfluence(influence); record != nullptr && record->strategist == m_editIndex)
        record->strategist = NO_GENERAL;
}

// The owner of the target country picks the case: nobody, his own influence, or another one.
// Within a case the questions depend on whether he heads anything, as ruler or governor. Nothing
// is edited before a yes.
bool CGeneralMembershipRules::ChangeCountry(uint8_t country) {
    // Both old values are copied because the steps below can rewrite the record, and they are
    // still needed afterwards.
    const uint8_t old = m_record.country;
    const uint8_t own = m_record.influence;
    if (country == old)
        return false;
    // A general who is not serving can move without a question.
    if (m_record.status != GENERAL_STATUS_SERVING)
        return true;
    SWorkingCountry* target = m_working.FindCountry(country);
    SWorkingCountry* from = m_working.FindCountry(old);
    if (target == nullptr || from == nullptr)
        return false;
    const bool ruler = IsRuler();
    const bool head = ruler || IsGovernor();
    bool agreed = false;
    if (target->owner == kNoneByte) {
        // A head is first asked whether to take the empty country. If he refuses, a ruler gets
        // question 1, which gives up his influence, and a governor question 2, which makes him
        // free. A general with no such post gets question 3 alone.
        if (head && m_ask(0, -1)) {
            TakeCountry(old, country, own);
            agreed = true;
        } else if (head && ruler) {
            if (m_ask(1, -1)) {
                DeleteOwnInfluence();
                agreed = true;
            }
        } else if (m_ask(head ? 2 : 3, -1)) {
            Detach(true);
            SetStatus(GENERAL_STATUS_FREE);
            agreed = true;
        }
    } else if (target->owner == own) {
        // Without a post to lose, a move inside his own influence needs no question.
        if (!head) {
            agreed = true;
        } else if (m_ask(4, -1)) {
            // The influence's serving generals in the old country go along with their head, and
            // the old country is then let go, so it does not stay owned with nobody left to govern
            // it.
            MoveCountryGenerals(old, country, own);
            if (from->owner == own) {
                from->owner = kNoneByte;
                from->governor = NO_GENERAL;
            }
            if (ruler)
                target->governor = m_editIndex;
            agreed = true;
        }
    } else {
        // Another influence's country. Whatever number its governor carries, the rules below decide: a
        // governor's general number says nothing about this general's influence.
        const uint8_t other = target->owner;
        // Owner and governor are copied out, since removing the country or deleting an influence
        // may change the target while the numbers are still in use.
        const int32_t governor = target->governor;
        if (!head) {
            if (m_ask(5, governor)) {
                SetInfluence(other);
                agreed = true;
            }
        } else {
            bool taken = false;
            // With 3 countries the other influence loses just this one, after question 6. With 1
            // it would have none left, so question 7 asks to delete it whole.
            if (CountWorkingCountriesOfInfluence(other) > 1) {
                taken = m_ask(6, -1);
                if (taken)
                    RemoveCountryFromInfluence(country, kNoneByte);
            } else {
                taken = m_ask(7, governor);
                if (taken)
                    DeleteInfluenceNumber(other);
            }
            // Taking the country is tried first. On a no the general can join the other side
            // instead: a ruler gives up his influence (question 8), a governor has his old country
            // removed from it (question 9).
            if (taken) {
                TakeCountry(old, country, own);
                agreed = true;
            } else if (ruler) {
                if (m_ask(8, governor)) {
                    DeleteOwnInfluence();
                    SetInfluence(other);
                    agreed = true;
                }
            } else if (m_ask(9, governor)) {
                RemoveCountryFromInfluence(old, kNoneByte);
                SetInfluence(other);
                agreed = true;
            }
        }
    }
    // This runs after a refusal too, but the record then still carries the old influence and the
    // call returns without a change.
    DropStrategistOf(own);
    return agreed;
}

bool CGeneralMembershipRules::ChangeInfluence(uint8_t influence) {
    const uint8_t own = m_record.influence;
    if (influence == own)
        return false;
    SWorkingInfluence* target = m_working.FindInfluence(influence);
    if (target == nullptr)
        return false;
    // Read before any edit, because the working copy it comes from is rewritten below. It decides
    // at the end whether the old influence's strategist post is emptied.
    bool strategist = IsStrategist();
    const int32_t ruler = target->ruler;
    if (m_record.status != GENERAL_STATUS_SERVING) {
        if (!m_ask(13, ruler))
            return false;
        // A general who was not serving starts to serve in the country of the target's ruler. If
        // no ruler is found, he stays in his country. The influence is written here already.
        SetStatus(GENERAL_STATUS_SERVING);
        if (const SWorkingGeneral* head = m_working.FindGeneral(target->ruler))
            SetCountry(head->country);
        SetInfluence(influence);
        return true;
    }
    bool agreed = false;
    if (IsRuler()) {
        if (m_ask(14, ruler)) {
            // A ruler does not leave alone: his whole influence is merged with the target.
            if (SWorkingInfluence* source = m_working.FindInfluence(own))
                MergeInfluence(*target, *source);
            agreed = true;
        }
    } else if (IsGovernor()) {
        if (m_ask(15, ruler)) {
            if (SWorkingCountry* country = m_working.FindCountry(m_record.country)) {
                // A governor brings his country along: it changes owner, and the generals the
                // working copy places there change influence with it.
                country->owner = influence;
                for (uint32_t i = 0; i < 999; ++i) {
                    SWorkingGeneral* g = m_working.GetGeneral(i);
                    if (g == nullptr || g->country != m_record.country)
                        continue;
                    g->influence = influence;
                    strategist = strategist || m_working.IsStrategist(g->number);
                }
                agreed = true;
            }
        }
    } else if (m_ask(16, ruler)) {
        // A general without either post goes to the new ruler's country; his influence is left to
        // the caller.
        if (const SWorkingGeneral* head = m_working.FindGeneral(target->ruler))
            SetCountry(head->country);
        agreed = true;
    }
    if (agreed && strategist)
        if (SWorkingInfluence* record = m_working.FindInfluence(own))
            record->strategist = NO_GENERAL;
    return agreed;
}

bool CGeneralMembershipRules::LeaveInfluence() {
    // Kept in a variable, because once his influence is deleted the lookup could no longer tell
    // that he was its ruler.
    const bool ruler = IsRuler();
    if (!m_ask(ruler ? 17 : IsGovernor() ? 18 : 19, -1))
        return false;
    if (ruler)
        DeleteOwnInfluence();
    Detach(true);
    SetStatus(GENERAL_STATUS_FREE);
    return true;
}

bool CGeneralMembershipRules::ChangeStatus(uint8_t status) {
    if (status == m_record.status)
        return false;
    const uint8_t own = m_record.influence;
    bool agreed = false;
    // Entering service takes the influence from the owner of the country he is in; if the country
    // is not found, the change is refused. The other branches take him out of service, where only
    // a ruler (11) or a governor (12) is asked.
    if (status == GENERAL_STATUS_SERVING) {
        if (m_ask(10, -1))
            if (const SWorkingCountry* country = m_working.FindCountry(m_record.country)) {
                SetInfluence(country->owner);
                agreed = true;
            }
    } else if (IsRuler()) {
        if (m_ask(11, -1)) {
            DeleteOwnInfluence();
            agreed = true;
        }
    } else if (IsGovernor()) {
        if (m_ask(12, -1)) {
            Detach(false);
            agreed = true;
        }
    } else {
        Detach(false);
        agreed = true;
    }
    DropStrategistOf(own);
    return agreed;
}

bool CGeneralMembershipRules::ChangeBirthYear(uint16_t year) {
    // With a base of 200, year 201 gives 1 and year 103 gives 99, both accepted at once. Year 202
    // gives 0 and leads to pending, year 102 gives 100 and leads to dead.
    const int32_t age = m_base - static_cast<int32_t>(year) + 2;
    const uint8_t status = m_record.status;
    uint8_t newStatus = 0;
    int32_t firstKind = 0;
    if (age < 1) {
        // A dead general stays dead here, and a pending one is already right, so neither is asked
        // about.
        if (status == GENERAL_STATUS_DEAD || status == GENERAL_STATUS_PENDING)
            return true;
        newStatus = GENERAL_STATUS_PENDING;
        firstKind = 20;
    } else if (age > 99) {
        if (status == GENERAL_STATUS_DEAD)
            return true;
        newStatus = GENERAL_STATUS_DEAD;
        firstKind = 23;
    } else {
        return true;
    }
    const bool ruler = IsRuler();
    // The post shifts the question number: for pending, a ruler gets 20, a governor 21, others 22;
    // for dead it is 23 to 25.
    if (!m_ask(firstKind + (ruler ? 0 : IsGovernor() ? 1 : 2), -1))
        return false;
    if (ruler)
        DeleteOwnInfluence();
    Detach(true);
    SetStatus(newStatus);
    return true;
}

bool CGeneralMembershipRules::FamilySteps(uint16_t family) {
    // If one of two leaves, a single member would remain, so the family is cleared for both. This
    // test comes first, so the head of a pair gets this question and not the next one.
    if (family != NO_GENERAL && CountGeneralsInFamily(family) == 2) {
        if (!m_ask(kFamilyPairQuestion, family))
            return false;
        ClearFamilyOfGenerals(family);
        return true;
    }
    // A family goes by the general number of its head, so without him the number would point at
    // somebody outside it. The family is therefore dissolved.
    if (family != NO_GENERAL && family == m_editIndex) {
        if (!m_ask(kFamilyHeadQuestion, -1))
            return false;
        ClearFamilyOfGenerals(family);
        return true;
    }
    return true;
}

bool CGeneralMembershipRules::ChangeFamily(uint16_t family) {
    if (family == m_record.family)
        return false;
    // The steps concern the family he leaves; the new one is not looked at.
    return FamilySteps(m_record.family);
}

bool CGeneralMembershipRules::RemoveFromFamily() { return FamilySteps(m_record.family); }
