#pragma once
// The client area of the main window: the background picture tiled over it, and a click on it that
// the window answers (it collapses the library tabs).
#include <QPixmap>
#include <QWidget>

// The 144 by 144 picture kept with the window, painted at a zoom for a screen of that pixel ratio.
QPixmap makeBackgroundPicture(qreal zoom = 1, qreal pixelRatio = 1);

class Background : public QWidget {
    Q_OBJECT
public:
    explicit Background(QPixmap picture, QWidget* parent = nullptr);
    const QPixmap& picture() const { return picture_; }
    void setPicture(QPixmap picture);

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QPixmap picture_;
};
