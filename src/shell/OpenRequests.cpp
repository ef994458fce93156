#include "shell/OpenRequests.h"
#include "shell/TZ7set1.h"

#include <QApplication>
#include <QMenuBar>

OpenRequests::OpenRequests(TZ7set1& window) : QObject(&window), window_(window) {
    retry_.setSingleShot(true);
    retry_.setInterval(RetryMs);
    connect(&retry_, &QTimer::timeout, this, &OpenRequests::deliver);
}

void OpenRequests::request(const QString& path) {
    waiting_.push_back(path);
    deliver();
}

bool OpenRequests::windowFree() const {
    // A compile and the documentation turn the commands off while they run.
    return QApplication::activeModalWidget() == nullptr && window_.menuBar()->isEnabled();
}

void OpenRequests::deliver() {
    while (!waiting_.empty()) {
        if (!windowFree()) {
            retry_.start();
            return;
        }
        const QString path = waiting_.front();
        waiting_.pop_front();
        if (window_.isMinimized()) window_.setWindowState(window_.windowState() & ~Qt::WindowMinimized);
        window_.raise();
        window_.activateWindow();
        // The unsaved-changes question and a file that cannot be read are Open's own business.
        window_.commands().openPath(path.toLocal8Bit().toStdString());
    }
}
