/*
 * Loads an icon resource into a heap object that the caller releases with DestroyIcon; a missing
 * or undecodable resource gives null.
 */
#include "AfxIcon.h"

#include "sys/Resources.h"

HICON AfxLoadIcon(HMODULE module, int id) {
    const auto resource = FindResource(module, ResourceType::Icon, id);
    if (!resource) {
        return nullptr;
    }
    QPixmap pixmap;
    if (!pixmap.loadFromData(reinterpret_cast<const uchar*>(resource->data()),
                             static_cast<uint>(resource->size()))) {
        return nullptr;
    }
    return new AfxIcon{pixmap};
}

void DestroyIcon(HICON icon) {
    delete icon;
}
