/*
 * Paints the tiled client-area background. makeBackgroundPicture draws one 144-unit tile at the
 * size it is shown for a given zoom and pixel ratio. Background tiles whichever picture it holds,
 * repaints when setPicture replaces it, and on a press takes the focus and emits clicked.
 */
#include "shell/Background.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

QPixmap makeBackgroundPicture(qreal zoom, qreal pixelRatio) {
    // Painted at the size it is shown, so that it stays sharp at every zoom.
    const int side = static_cast<int>(std::lround(144 * zoom));
    // The pixmap holds side times the ratio in device pixels, and setDevicePixelRatio keeps
    // painting and tiling in logical units: zoom 1.5 at ratio 2 gives side 216 and a 432-pixel
    // pixmap.
    QPixmap picture(QSize(side, side) * pixelRatio);
    picture.setDevicePixelRatio(pixelRatio);
    picture.fill(QColor(0xC8, 0xD0, 0xD8));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // All drawing below uses the 144-unit space, scaled to the rounded side.
    painter.scale(side / 144.0, side / 144.0);
    // A faint circuit-board weave: a grid of traces with pads at the crossings.
    painter.setPen(QPen(QColor(0xB4, 0xBE, 0xC8), 2));
    for (int at = 18; at < 144; at += 36) {
        painter.drawLine(at, 0, at, 144);
        painter.drawLine(0, at, 144, at);
    }
    painter.setPen(QPen(QColor(0xBC, 0xC6, 0xD0), 1));
    // Short diagonals run up to the right across the four cells on the main diagonal.
    for (int at = 0; at < 144; at += 36) painter.drawLine(at, at + 36, at + 36, at);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xA8, 0xB4, 0xC0));
    for (int x = 18; x < 144; x += 36)
        for (int y = 18; y < 144; y += 36) painter.drawEllipse(QPoint(x, y), 4, 4);
    return picture;
}

Background::Background(QPixmap picture, QWidget* parent) : QWidget(parent), picture_(std::move(picture)) {
    setObjectName("Background");
    setFocusPolicy(Qt::ClickFocus);
}

void Background::setPicture(QPixmap picture) {
    picture_ = std::move(picture);
    update();
}

void Background::paintEvent(QPaintEvent*) {
    // A null or empty picture paints nothing.
    if (picture_.width() == 0 || picture_.height() == 0) return;
    QPainter painter(this);
    painter.drawTiledPixmap(rect(), picture_);
}

void Background::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    Q_EMIT clicked();
    // The press still reaches QWidget after clicked is emitted.
    QWidget::mousePressEvent(event);
}
