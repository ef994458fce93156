#pragma once
// The frame an editor panel wears while the window is online: a thick coloured border round the
// whole panel and its caption ("ONLINE") in the top right corner, drawn over the panel's own
// widgets without taking their clicks.
#include <QWidget>

class QLabel;

class OnlineFrame : public QWidget {
    Q_OBJECT
public:
    static constexpr int Border = 4;

    // Hidden until shown; follows the size of panel.
    explicit OnlineFrame(QWidget* panel);

    void setCaption(const QString& caption);
    QString caption() const;
    QLabel* captionLabel() const { return caption_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    QLabel* caption_ = nullptr;
};
