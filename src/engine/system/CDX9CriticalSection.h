#pragma once
#include "engine/system/CResource.h"
#include "platform/base/CriticalSection.h"

namespace plume {

// A reference-counted recursive lock that several engine objects share; users enter and leave it directly.
class CDX9CriticalSection final : public CSafeResource {
public:
    CDX9CriticalSection() = default;

    void Enter() { m_section.Enter(); }
    void Leave() { m_section.Leave(); }
    platform::CriticalSection& Section() { return m_section; }

    void Destroy() override;

private:
    platform::CriticalSection m_section;
};

}  // namespace plume
