#include "StockPicturePage.h"

#include "afx/MessageBox.h"
#include "afx/Picture.h"
#include "gdi/Holders.h"
#include "sys/WindowHandle.h"

#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kPreviewSide = 96;

// The picture drawn into an image through a DC over the image's pixels.
QPixmap Preview(IDispatch* dispatch) {
    ComPtr<IPicture> picture;
    if (!dispatch || FAILED(dispatch->QueryInterface(IPicture::iid(), picture.put_void()))) {
        return {};
    }
    LONG width = 0, height = 0;
    picture->get_Width(&width);
    picture->get_Height(&height);
    if (width <= 0 || height <= 0) {
        return {};
    }
    QImage image(kPreviewSide, kPreviewSide, QImage::Format_RGB32);
    image.fill(Qt::white);
    const gdi::OwnedDC dc(CreateDCOverBuffer(reinterpret_cast<std::uint32_t*>(image.bits()), image.width(),
                                             image.height(), static_cast<int>(image.bytesPerLine() / 4)));
    const RECT bounds{0, 0, kPreviewSide, kPreviewSide};
    picture->Render(dc.Get(), 0, 0, kPreviewSide, kPreviewSide, 0, height, width, -height, &bounds);
    return QPixmap::fromImage(image);
}

}  // namespace

StockPicturePage::StockPicturePage() : StockPage("Picture", {"IPictureDisp", "Picture"}, {"Picture"}) {}

void StockPicturePage::BuildEditor(QWidget* page, QVBoxLayout* layout) {
    m_preview = new QLabel(page);
    m_preview->setFixedSize(kPreviewSide, kPreviewSide);
    m_preview->setFrameShape(QFrame::Box);
    auto* browse = new QPushButton(QStringLiteral("&Browse..."), page);
    auto* clear = new QPushButton(QStringLiteral("C&lear"), page);
    layout->addWidget(m_preview);
    layout->addWidget(browse);
    layout->addWidget(clear);
    QObject::connect(browse, &QPushButton::clicked, page, [this, page] { Browse(page); });
    QObject::connect(clear, &QPushButton::clicked, page, [this] {
        ComPtr<IPictureDisp> empty;
        if (SUCCEEDED(OleCreateEmptyPicture(empty.put()))) {
            SetValue(VARIANT::Dispatch(empty.get()));
        }
    });
}

void StockPicturePage::Browse(QWidget* page) {
    const QString path = QFileDialog::getOpenFileName(page, QStringLiteral("Load picture"), {},
                                                      QStringLiteral("Bitmaps (*.bmp)"));
    if (path.isEmpty()) {
        return;
    }
    ComPtr<IPictureDisp> picture;
    if (FAILED(OleLoadPictureFile(path.toStdString(), picture.put()))) {
        AfxMessageBox(HandleOf(page), "The file is not a readable bitmap.", "Picture",
                      MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    SetValue(VARIANT::Dispatch(picture.get()));
}

void StockPicturePage::ShowValue(const VARIANT& value) {
    const QPixmap preview = Preview(value.vt == VT_DISPATCH ? value.pdispVal : nullptr);
    m_preview->setPixmap(preview);
    m_preview->setAccessibleName(preview.isNull() ? QStringLiteral("No picture")
                                                  : QStringLiteral("Picture preview"));
}
