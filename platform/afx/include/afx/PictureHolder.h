#pragma once
// Holds one reference to a picture object, or nothing. Controls keep one per picture property.
#include "afx/Picture.h"
#include "com/Unknown.h"

#pragma GCC visibility push(default)

class CPictureHolder {
public:
    CPictureHolder() = default;
    CPictureHolder(const CPictureHolder&) = delete;
    CPictureHolder& operator=(const CPictureHolder&) = delete;
    ~CPictureHolder() = default;

    // Replaces the held picture by a new one of type none.
    bool CreateEmpty();
    // From bitmap resource `id` of the current module (AfxGetResourceHandle), or of `module`.
    bool CreateFromBitmap(UINT id);
    bool CreateFromBitmap(HMODULE module, UINT id);
    // Takes `bitmap`: it goes with the picture, or at once when no picture is made.
    bool CreateFromBitmap(gdi::OwnedBitmap bitmap);

    // PICTYPE_UNINITIALIZED when nothing is held.
    short GetType() const;
    // Size in HIMETRIC; 0 by 0 when nothing or an empty picture is held.
    SIZE GetSizeHimetric() const;
    HBITMAP GetHandle() const;

    // A new reference (null when nothing is held).
    IPictureDisp* GetPictureDispatch() const;
    // Releases the held picture and takes `picture` (null: holds nothing). A dispatch object
    // that is not one of the platform's pictures is refused and leaves the holder empty.
    void SetPictureDispatch(IPictureDisp* picture);

    // Renders the whole picture stretched over `render` (bounds: the metafile bounds, unused
    // for bitmaps but passed on as the platform does).
    void Render(HDC dc, const RECT& render, const RECT& bounds) const;

    IPicture* GetPicture() const { return m_picture.get(); }

private:
    ComPtr<IPicture> m_picture;
};

#pragma GCC visibility pop
