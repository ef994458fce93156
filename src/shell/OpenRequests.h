#pragma once
// Projects asked for from the desktop while this window runs. Each opens as "Open" would, once the
// window can take it: never under an open dialog or while a compile or the documentation lets
// events run, since the project they work on must not be replaced under them.
#include <QObject>
#include <QString>
#include <QTimer>

#include <deque>

class TZ7set1;

class OpenRequests : public QObject {
    Q_OBJECT
public:
    explicit OpenRequests(TZ7set1& window);

    // Queues path and opens it now when the window is free.
    void request(const QString& path);
    // Opens the waiting projects in order while the window is free; a timer tries again later.
    void deliver();
    std::size_t waiting() const { return waiting_.size(); }

    static constexpr int RetryMs = 300;

private:
    bool windowFree() const;

    TZ7set1& window_;
    std::deque<QString> waiting_;
    QTimer retry_;
};
