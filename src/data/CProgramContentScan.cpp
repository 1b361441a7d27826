/*
 * Passes each call straight on, to the content registry or to the free functions of the content
 * scan.
 */
#include "data/CProgramContentScan.h"

#include "data/CContentRegistry.h"

bool CProgramContentScan::HasRegistry() { return GetContentRegistry().HasSourceTable(); }

void CProgramContentScan::Wake() { WakeContentScan(); }

bool CProgramContentScan::IsIdle() { return IsContentScanIdle(); }

bool CProgramContentScan::RunMainThreadWork() { return GetContentRegistry().RunMainThreadWork(); }
