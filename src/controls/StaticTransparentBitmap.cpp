#include "controls/StaticTransparentBitmap.h"

#include <QPaintEvent>
#include <QPainter>

namespace Veltrano::Torvana {

QImage ComposeTransparent(const QImage& bitmap, QRgb transparent, QSize client,
                          const QBrush& background)
{
    QImage composed(client, QImage::Format_RGB32);
    if (composed.isNull())
        return composed;
    {
        QPainter painter(&composed);
        painter.fillRect(composed.rect(), background);
    }
    const QImage source = bitmap.convertToFormat(QImage::Format_RGB32);
    const int width = qMin(source.width(), client.width());
    const int height = qMin(source.height(), client.height());
    // Exact matches only: a pixel one step off magenta is part of the picture.
    const QRgb key = transparent & RGB_MASK;
    for (int y = 0; y < height; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(composed.scanLine(y));
        for (int x = 0; x < width; ++x)
            if ((in[x] & RGB_MASK) != key)
                out[x] = in[x];
    }
    return composed;
}

QRect PicturePlacement(QSize bitmap, QSize client)
{
    const int x = bitmap.width() < client.width() ? (client.width() - bitmap.width()) / 2 : 0;
    const int y = bitmap.height() < client.height() ? (client.height() - bitmap.height()) / 2 : 0;
    return QRect(x, y, qMin(bitmap.width(), client.width()),
                 qMin(bitmap.height(), client.height()));
}

QString BitmapResourcePath(int bitmapId)
{
    return QStringLiteral(":/bitmaps/%1.png").arg(bitmapId);
}

CStaticTransparentBitmap::CStaticTransparentBitmap(QWidget* parent) : QLabel(parent) {}

void CStaticTransparentBitmap::LoadPicture(const QImage& bitmap, QRgb transparent)
{
    m_transparent = transparent;
    m_bitmap = bitmap;
    updateGeometry();
    update();
}

bool CStaticTransparentBitmap::LoadPicture(int bitmapId, QRgb transparent)
{
    QImage bitmap(BitmapResourcePath(bitmapId));
    m_transparent = transparent;
    if (bitmap.isNull())
        return false;
    LoadPicture(bitmap, transparent);
    return true;
}

QBrush CStaticTransparentBitmap::BackgroundBrush() const
{
    // A parent that wants its own colour behind the pictures sets the Window
    // role of its palette; the control inherits the brush, but only the
    // widget that set it reports it as set.
    for (const QWidget* widget = this; widget; widget = widget->parentWidget()) {
        if (widget->palette().isBrushSet(QPalette::Active, QPalette::Window))
            return palette().brush(QPalette::Window);
        if (widget->isWindow())
            break;
    }
    return palette().brush(QPalette::Button);
}

QImage CStaticTransparentBitmap::Render() const
{
    const QSize client = size();
    QImage result(client, QImage::Format_RGB32);
    if (result.isNull() || m_bitmap.isNull())
        return result;
    const QImage composed = ComposeTransparent(m_bitmap, m_transparent, client, BackgroundBrush());
    const QRect target = PicturePlacement(m_bitmap.size(), client);
    // The margin takes the colour of the composed picture's corner, so a
    // picture with an opaque corner gets a margin of that colour.
    result.fill(composed.pixel(0, 0));
    QPainter painter(&result);
    painter.drawImage(target.topLeft(), composed, QRect(QPoint(0, 0), target.size()));
    return result;
}

QSize CStaticTransparentBitmap::sizeHint() const
{
    return m_bitmap.isNull() ? QLabel::sizeHint() : m_bitmap.size();
}

void CStaticTransparentBitmap::paintEvent(QPaintEvent* event)
{
    if (m_bitmap.isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.drawImage(0, 0, Render());
}

} // namespace Veltrano::Torvana
