#pragma once
// Faces already laid over the background colour through the mask, for one face rectangle size,
// source size and colour (a key): a run-mode draw copies the stored bitmap instead of composing
// again. The store is the module's, so that the dice of a window, which share their size and
// colour, keep one bitmap per face shown and at most six. Each control holds the key it last drew
// at; a key's faces go when the last control holding it moves to another key or goes away, so the
// store keeps at most one key per live control and nothing once no control is left.
// Used on the window thread, as the controls are.
#include "gdi/Gdi.h"

namespace pavdice {

class ComposedFaces {
public:
    struct Key {
        int width = 0;  // the face rectangle
        int height = 0;
        int sourceWidth = 0;  // the built-in pictures, in screen pixels
        int sourceHeight = 0;
        COLORREF color = 0;
        bool operator==(const Key&) const = default;
    };

    ComposedFaces() = default;
    ComposedFaces(const ComposedFaces&) = delete;
    ComposedFaces& operator=(const ComposedFaces&) = delete;
    ~ComposedFaces() { Release(); }

    // The stored bitmap for face 1 to 6 under `key`, null until the caller stores one there. A
    // new key lets go of the old one first.
    HBITMAP& Slot(int face, const Key& key);
    // Lets go of the key held (a control showing a user picture needs none).
    void Release();

private:
    struct Faces;
    // The module's keys, linked through the keys themselves.
    static Faces* s_firstKey;
    Faces* m_faces = nullptr;
};

}  // namespace pavdice
