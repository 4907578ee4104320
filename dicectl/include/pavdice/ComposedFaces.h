#pragma once
// Faces already laid over the background colour through the mask, for one face rectangle size,
// source size and colour (a key): a run-mode draw copies the stored bitmap instead of composing
// again. The store is the module's, so that the dice of a window, which share their size and
// colour, keep one bitmap per face shown and at most six. Each control holds the key it last drew
// at; a key's faces go when the last control holding it moves to another key or goes away, so the
// store keeps at most one key per live control and nothing once no control is left.
// Used on the window thread, as the controls are.
#include "gdi/Holders.h"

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

    // Holds `key` (letting go of another first) and returns its stored bitmap for face 1 to 6,
    // null until one is kept there.
    HBITMAP Find(int face, const Key& key);
    // Keeps `bitmap` as face 1 to 6 of the key last found, and returns it.
    HBITMAP Keep(int face, gdi::OwnedBitmap bitmap);
    // Lets go of the key held (a control showing a user picture needs none).
    void Release();

private:
    struct Faces;

    // One control's share in a key's faces, counted in them: the faces go with the last share.
    class Share {
    public:
        Share() = default;
        Share(const Share&) = delete;
        Share& operator=(const Share&) = delete;
        ~Share() { Reset(); }

        Faces* operator->() const { return m_faces; }
        explicit operator bool() const { return m_faces != nullptr; }
        // Gives up the share held, then takes one in the faces of `key`, made when no control
        // holds the key: a key only this control held goes before a new one is composed.
        void Take(const Key& key);
        // Gives the share up; the faces go if it was their last.
        void Reset();

    private:
        Faces* m_faces = nullptr;
    };

    Share m_share;
};

inline void ComposedFaces::Release() {
    m_share.Reset();
}

}  // namespace pavdice
