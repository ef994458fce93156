/*
 * An overlay child widget covering its panel. It lets mouse events through, paints only a border,
 * and keeps the caption label at the top right. The event filter on the panel calls follow on each
 * resize and each added child, so the frame keeps the panel's size and is raised again above
 * widgets added later.
 */
#include "uikit/OnlineFrame.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>

namespace {

const QColor FrameColour(200, 30, 30);

}  // namespace

OnlineFrame::OnlineFrame(QWidget* panel) : QWidget(panel) {
    setObjectName("OnlineFrame");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    caption_ = new QLabel("ONLINE", this);
    caption_->setObjectName("OnlineFrameCaption");
    caption_->setStyleSheet(QString("QLabel { background: %1; color: white; font-weight: bold; padding: 1px 6px; }")
                                .arg(FrameColour.name()));
    caption_->setAccessibleName("Online");
    panel->installEventFilter(this);
    hide();
    follow();
}

void OnlineFrame::setCaption(const QString& caption) {
    caption_->setText(caption);
    caption_->setAccessibleDescription(caption);
    follow();
}

QString OnlineFrame::caption() const { return caption_->text(); }

bool OnlineFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::ChildAdded)) follow();
    return QWidget::eventFilter(watched, event);
}

void OnlineFrame::follow() {
    QWidget* panel = parentWidget();
    setGeometry(panel->rect());
    caption_->adjustSize();
    // Right-aligned inside the border: on a 300-wide panel, a 60-wide caption goes to x = 300 - 60
    // - 4 = 236.
    caption_->move(width() - caption_->width() - Border, 0);
    raise();
}

void OnlineFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QPen(FrameColour, Border, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()).adjusted(Border / 2.0, Border / 2.0, -Border / 2.0, -Border / 2.0));
}
