// Saved state and the General property page.
#include "DiceHost.h"

#include "gdi/Holders.h"

#include "pavdice/PavadiceIds.h"

#include "afx/Picture.h"
#include "afx/PropertyPage.h"
#include "com/Activation.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>

using namespace dicetest;
using namespace pavdice;

namespace {

// The tests share one saved state: SavedCustomControl changes properties away from their defaults
// and returns the saved bytes. One test loads them intact and expects the changes, another damages
// them and expects the defaults. The picture helpers read through IDispatch, as a host would.
class PersistenceTest : public DiceHost {
protected:
    static SIZE PictureSize(const VARIANT& picture) {
        VARIANT w;
        VARIANT h;
        EXPECT_EQ(DispGetProperty(picture.pdispVal, DISPID_PICT_WIDTH, &w), S_OK);
        EXPECT_EQ(DispGetProperty(picture.pdispVal, DISPID_PICT_HEIGHT, &h), S_OK);
        // Converted in place, so the test does not depend on the integer type in which the picture
        // returns its size.
        VariantChangeType(&w, &w, 0, VT_I4);
        VariantChangeType(&h, &h, 0, VT_I4);
        return {w.lVal, h.lVal};
    }
    static short PictureType(const VARIANT& picture) {
        VARIANT type;
        EXPECT_EQ(DispGetProperty(picture.pdispVal, DISPID_PICT_TYPE, &type), S_OK);
        VariantChangeType(&type, &type, 0, VT_I2);
        return type.iVal;
    }
    std::vector<std::uint8_t> SavedCustomControl() {
        site::ControlSite& site = Create();
        // The value 5, AutoSize on and a third picture all differ from what a damaged state must
        // load (1, off, none), so a partly applied state would show.
        Put(site, DispidValue, VARIANT::I2(5));
        Put(site, DispidAutoSize, VARIANT::Bool(true));
        Put(site, DISPID_BACKCOLOR, VARIANT::Color(RGB(10, 20, 30)));
        ComPtr<IPictureDisp> picture;
        // Width and height differ, so swapping them in saving or loading would be noticed.
        EXPECT_EQ(OleCreatePictureFromBitmap(gdi::OwnedBitmap(CreateCompatibleBitmap(nullptr, 7, 9)),
                                             picture.put()),
                  S_OK);
        Put(site, DispidPicture1 + 2, VARIANT::Dispatch(picture.get()));
        std::vector<std::uint8_t> image;
        EXPECT_EQ(site.saveState(&image), S_OK);
        return image;
    }
};

TEST_F(PersistenceTest, SavedStateRoundTrips) {
    const std::vector<std::uint8_t> image = SavedCustomControl();
    site::ControlSite& site = Load(image);
    EXPECT_EQ(Value(site), 5);
    // Compared with zero, because a true VARIANT_BOOL is -1 and not 1.
    EXPECT_NE(Get(site, DispidAutoSize).boolVal, 0);
    EXPECT_EQ(static_cast<COLORREF>(Get(site, DISPID_BACKCOLOR).lVal), RGB(10, 20, 30));
    const VARIANT third = Get(site, DispidPicture1 + 2);
    EXPECT_EQ(PictureType(third), PICTYPE_BITMAP);
    const SIZE size = PictureSize(third);
    // Pictures report their size in HIMETRIC units, not in pixels, so the 7 by 9 pixels are
    // converted before comparing.
    EXPECT_EQ(size.cx, AfxPixelsToHimetricX(7));
    EXPECT_EQ(size.cy, AfxPixelsToHimetricY(9));
    // The first picture was never set; it must stay empty while the third is restored, which shows
    // that the slots are not mixed up.
    EXPECT_EQ(PictureType(Get(site, DispidPicture1)), PICTYPE_NONE);
}

TEST_F(PersistenceTest, DamagedStateLoadsTheDefaults) {
    const std::vector<std::uint8_t> good = SavedCustomControl();
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> damaged;
    // The cuts run from a single byte to a state that lacks only its last one.
    for (const std::size_t keep : {std::size_t{1}, std::size_t{8}, good.size() / 2, good.size() - 1}) {
        damaged.emplace_back(
            "truncated to " + std::to_string(keep),
            std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(keep)));
    }
    std::vector<std::uint8_t> flipped = good;
    // Changes bytes 8, 15, 22 and so on, leaving the first eight intact. XOR with a nonzero value
    // alters each byte it meets.
    for (std::size_t i = 8; i < flipped.size(); i += 7) {
        flipped[i] ^= 0xA5;
    }
    damaged.emplace_back("bytes flipped", flipped);
    damaged.emplace_back("not a state", std::vector<std::uint8_t>(64, 0xFF));
    for (const auto& [what, image] : damaged) {
        site::ControlSite& site = Load(image);
        ASSERT_TRUE(site.hasControl()) << what;
        // Damage anywhere must discard everything: even with just the last byte missing, the saved
        // 5 may not survive.
        EXPECT_EQ(Value(site), 1) << what;
        EXPECT_EQ(Get(site, DispidAutoSize).boolVal, 0) << what;
        EXPECT_EQ(PictureType(Get(site, DispidPicture1 + 2)), PICTYPE_NONE) << what;
    }
}

// The General page edits Value as one character; the control's setter wraps what it gets.
TEST_F(PersistenceTest, GeneralPageTakesOneCharacterAndAppliesItThroughTheSetter) {
    struct Case {
        const char* typed;
        short expected;
    };
    // 9 lies above the range and wraps to 1, 0 lies below it and wraps to 6. Of "45" the edit
    // keeps only the 4, as its one character is then used up.
    for (const Case& c : {Case{"9", 1}, Case{"0", 6}, Case{"3", 3}, Case{"45", 4}}) {
        site::ControlSite& site = Create();
        QWidget parent;  // outlives the page, which owns the face it puts into it
        ComPtr<IPropertyPage> page;
        ASSERT_EQ(CoCreateInstance(ClsidGeneralPage(), nullptr, CLSCTX_INPROC_SERVER, IPropertyPage::iid(),
                                   page.put_void()),
                  S_OK);
        std::string title;
        page->GetTitle(&title);
        EXPECT_EQ(title, "General");
        // The page gets its object before it is activated, and its edit then shows the new
        // control's value, 1.
        ASSERT_EQ(page->SetObjects({ComPtr<IDispatch>(site.dispatch())}), S_OK);
        QWidget* face = nullptr;
        ASSERT_EQ(page->Activate(&parent, &face), S_OK);
        const auto edits = parent.findChildren<QLineEdit*>();
        ASSERT_EQ(edits.size(), 1);
        QLineEdit* value = edits.front();
        EXPECT_EQ(value->text().toStdString(), "1");
        EXPECT_EQ(value->maxLength(), 1);
        value->setFocus();
        // With the old text selected, the first key replaces it. Otherwise the full one-character
        // edit would refuse every key.
        value->selectAll();
        for (const char* key = c.typed; *key; ++key) {
            // The key code is counted up from Key_0, while the edit inserts the text passed as the
            // last argument.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + (*key - '0'), Qt::NoModifier, QString(QChar(*key)));
            QApplication::sendEvent(value, &press);
        }
        // S_OK means there are changes not yet applied; S_FALSE would mean none.
        EXPECT_EQ(page->IsPageDirty(), S_OK) << c.typed;
        EXPECT_EQ(page->Apply(), S_OK) << c.typed;
        // Read from the control and not from the edit, since the wrapping happens in the control's
        // setter.
        EXPECT_EQ(Value(site), c.expected) << "typed " << c.typed;
        EXPECT_EQ(parent.findChildren<QCheckBox*>().size(), 2);
    }
}

}  // namespace
