#pragma once
// The editor panels laid over the client area, each registered once with its caption, the action
// that shows it (if any) and the panels it hides when it comes to the front. The shell finds a
// panel here instead of holding one member per panel type.
#include <QGroupBox>
#include <QString>
#include <QStringList>

#include <vector>

class QAction;

struct PanelEntry {
    QString caption;
    QGroupBox* box = nullptr;
    QAction* showAction = nullptr;
    // Captions of the panels that this one would otherwise half cover.
    QStringList hides;
};

class PanelRegistry {
public:
    void add(PanelEntry entry);
    QGroupBox* panel(const QString& caption) const;
    const PanelEntry* entry(const QGroupBox* box) const;
    // In the order they were registered (and are stacked at start-up).
    const std::vector<QGroupBox*>& boxes() const { return boxes_; }

    // Hides what the panel hides, then shows it above the others.
    void showInFront(QGroupBox* box) const;
    void hideAll() const;

private:
    std::vector<PanelEntry> entries_;
    std::vector<QGroupBox*> boxes_;
};
