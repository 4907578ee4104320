#pragma once
// The live handles, so that a call with a stale or made-up handle fails instead of touching
// freed memory. The graphics code runs on the window thread; the table still takes a lock, as
// a host may create bitmaps on another thread.
#include "DeviceContext.h"
#include "GdiObject.h"

namespace gdi {
void Track(const void* handle);
void Untrack(const void* handle);
bool IsLive(const void* handle);

// The DC or object behind a handle, or null when the handle is not live (or of another kind).
HDC__* LiveDC(HDC dc);
GdiObject* LiveObject(HGDIOBJ object);
GdiBitmap* LiveBitmap(HBITMAP bitmap);
}  // namespace gdi
