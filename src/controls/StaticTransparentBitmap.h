#pragma once
// A picture drawn over its parent's background, one colour of it transparent.

#include <QColor>
#include <QImage>
#include <QLabel>

namespace Veltrano::Torvana {

// The picture composed over background: a client-sized image filled with the
// background, with bitmap on top at the top-left corner except where a pixel
// is exactly the transparent colour.
QImage ComposeTransparent(const QImage& bitmap, QRgb transparent, QSize client,
                          const QBrush& background);

// Where the bitmap sits in the client area: centred when smaller, at the
// left (top) edge and cut when larger.
QRect PicturePlacement(QSize bitmap, QSize client);

// The resource path of bitmap id, ":/bitmaps/<id>.png".
QString BitmapResourcePath(int bitmapId);

class CStaticTransparentBitmap : public QLabel
{
    Q_OBJECT

public:
    static constexpr QRgb DefaultTransparent = 0xFFFF00FF; // RGB(255, 0, 255)

    explicit CStaticTransparentBitmap(QWidget* parent = nullptr);

    // Sets the transparent colour (no repaint of its own) and the picture.
    void LoadPicture(const QImage& bitmap, QRgb transparent = DefaultTransparent);
    // The same with the bitmap from the program's resources; false when the
    // resource is missing, which leaves the control a plain label.
    bool LoadPicture(int bitmapId, QRgb transparent = DefaultTransparent);

    const QImage& GetPicture() const { return m_bitmap; }
    QRgb GetTransparentColour() const { return m_transparent; }

    // The brush behind transparent pixels: the Window brush when the control
    // or one of its parents up to the window set one explicitly, else the
    // button-face colour.
    QBrush BackgroundBrush() const;

    // What a paint shows, without a paint device; for tests and previews.
    QImage Render() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRgb m_transparent = DefaultTransparent;
    QImage m_bitmap;
};

} // namespace Veltrano::Torvana
