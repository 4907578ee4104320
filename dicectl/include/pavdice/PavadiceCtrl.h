#pragma once
// The dice control: shows one die with the face `Value` (1 to 6) from six built-in bitmaps or six
// user pictures, rolls itself (RandomDice), moves itself in its container (MoveImage), and reports
// the mouse to its host telling the die from the background around it (hit mask). It draws only
// when the framework asks (DrawFace); every setter and RandomDice just invalidate it.
#include "afx/DispatchMap.h"
#include "afx/OleControl.h"
#include "afx/PictureHolder.h"
#include "pavdice/ComposedFaces.h"
#include "pavdice/HitMask.h"

#include <array>
#include <optional>

class CPavadiceCtrl final : public COleControl {
public:
    CPavadiceCtrl();
    ~CPavadiceCtrl() override;

    // --- IPersistStreamInit, IOleControl answers of the control's own ---
    HRESULT GetClassID(CLSID* clsid) override;
    HRESULT GetUserType(std::string* name) override;
    HRESULT GetMiscStatus(DWORD* status) override;
    HRESULT GetPages(std::vector<CLSID>* pages) override;

    // --- Dispatch members ---
    short GetValue();
    void SetValue(short value);
    BOOL GetAutoSize();
    void SetAutoSize(BOOL autoSize);
    template <int N>
    IPictureDisp* GetPicture() {
        return m_pictures[N - 1].GetPictureDispatch();
    }
    template <int N>
    void SetPicture(IPictureDisp* picture) {
        SetFacePicture(N, picture);
    }
    void MoveImage(float left, float top, float width, float height);
    void RandomDice();
    void AboutBox() override;

    // Where a point of the control's window lies.
    enum class Hit { Background, Image, Outside, NoMask };
    Hit HitTest(int x, int y) const;

protected:
    const DispatchTable<COleControl>& GetDispatchMap() const override;
    std::optional<AfxTypeLibId> GetTypeLibId() const override;
    void DoPropExchange(CPropExchange* px) override;
    void OnResetState() override;
    void DrawFace(HDC dc, const RECT& bounds, const RECT& invalid) override;
    void ClickHook(int button) override;

    void OnMouseMove(UINT flags, POINT point) override;
    void OnLButtonDown(UINT flags, POINT point) override;
    void OnLButtonUp(UINT flags, POINT point) override;
    void OnMButtonDown(UINT flags, POINT point) override;
    void OnMButtonUp(UINT flags, POINT point) override;
    void OnRButtonDown(UINT flags, POINT point) override;
    void OnRButtonUp(UINT flags, POINT point) override;

private:
    enum class Button { Left, Middle, Right };
    // What the hit mask was built for: the drawing bounds, the face rectangle's size, the mask's.
    struct HitMaskShape {
        RECT bounds;
        int width = 0;
        int height = 0;
        int sourceWidth = 0;
        int sourceHeight = 0;
        bool operator==(const HitMaskShape&) const = default;
    };

    void ToggleEnabledInDesignMode();
    void SetFacePicture(int face, IPictureDisp* picture);

    // Drawing.
    static bool IsPictureEmpty(const CPictureHolder& holder);
    void ApplyAutoSize(int w, int h, RECT& rect);
    void DrawUserPicture(HDC dc, const RECT& bounds, const CPictureHolder& holder);
    void DrawBuiltInFace(HDC dc, const RECT& bounds, int face);
    void RebuildHitMask(HDC dc, const RECT& bounds, const RECT& face, const CPictureHolder& mask, int w,
                        int h);
    void ComposeFace(HDC dc, const RECT& face, int value, const CPictureHolder& mask,
                     const CPictureHolder& picture, int w, int h);

    // Mouse. A press or release message carries the bit of its own button in the key state.
    static UINT ButtonFlag(Button button);
    void FireMouseEvent(DISPID id, Hit hit, UINT flags, POINT point);
    void OnButtonDown(Button button, UINT flags, POINT point);
    void OnButtonUp(Button button, UINT flags, POINT point);

    short m_nValue = 1;
    BOOL m_bAutoSize = FALSE;
    std::array<CPictureHolder, 6> m_pictures;
    CPictureHolder m_emptyPicture;
    BOOL m_bAutoSizePending = FALSE;
    BOOL m_bInitialSizePending = FALSE;
    std::optional<pavdice::HitMask> m_hitMask;
    HitMaskShape m_hitMaskShape;
    pavdice::ComposedFaces m_composedFaces;
    BOOL m_bPressedOnTransparent = FALSE;
    BOOL m_bPressedOnImage = FALSE;
    std::vector<CLSID> m_pages;  // built on first request
};
