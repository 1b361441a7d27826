/*
 * Passes the section to the CDX9System singleton, which does the destroying.
 */
#include "engine/CDX9CriticalSection.h"

#include "engine/CDX9System.h"

namespace plume {

void CDX9CriticalSection::Destroy() { CDX9System::GetInstance()->DestroyCriticalSection(this); }

}  // namespace plume
