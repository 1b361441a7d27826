/*
 * Gives a finished lock back to the system object for deletion.
 */
#include "engine/system/CDX9CriticalSection.h"

#include "engine/system/CDX9System.h"

namespace plume {

void CDX9CriticalSection::Destroy() { CDX9System::GetInstance()->DestroyCriticalSection(this); }

}  // namespace plume
