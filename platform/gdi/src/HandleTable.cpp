#include "HandleTable.h"

#include <mutex>
#include <unordered_set>

namespace gdi {
namespace {

struct Table {
    std::mutex lock;
    std::unordered_set<const void*> live;
};

Table& TheTable() {
    static Table table;
    return table;
}

}  // namespace

void Track(const void* handle) {
    Table& table = TheTable();
    std::lock_guard guard(table.lock);
    table.live.insert(handle);
}

void Untrack(const void* handle) {
    Table& table = TheTable();
    std::lock_guard guard(table.lock);
    table.live.erase(handle);
}

bool IsLive(const void* handle) {
    if (!handle) {
        return false;
    }
    Table& table = TheTable();
    std::lock_guard guard(table.lock);
    return table.live.contains(handle);
}

HDC__* LiveDC(HDC dc) {
    return IsLive(dc) ? dc : nullptr;
}

GdiObject* LiveObject(HGDIOBJ object) {
    return IsLive(object) ? object : nullptr;
}

GdiBitmap* LiveBitmap(HBITMAP bitmap) {
    GdiObject* object = LiveObject(bitmap);
    return object && object->kind == GdiObject::Kind::Bitmap ? bitmap : nullptr;
}

}  // namespace gdi
