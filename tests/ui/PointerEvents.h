#pragma once
// Presses as the user's mouse makes them, for widgets that act on the press itself (the card
// palette, the terminal rows of a card) and radio buttons that take clicks on their circle.
#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace z7::test {

inline void pressAt(QWidget* target, QPoint spot) {
    QMouseEvent press(QEvent::MouseButtonPress, spot, target->mapToGlobal(spot), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, spot, target->mapToGlobal(spot), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

// A press on a list row, where the user's mouse goes down: on the list's viewport.
inline void pressRow(QListWidget* list, int row) {
    ASSERT_LT(row, list->count());
    pressAt(list->viewport(), list->visualItemRect(list->item(row)).center());
}

// A double click as the window system delivers it: press, release, double click, release.
inline void doubleClickAt(QWidget* target, QPoint spot) {
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                     QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, spot, target->mapToGlobal(spot), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
}

// A click on a radio button's round button.
inline void pickChoice(QAbstractButton* item) {
    ASSERT_NE(item, nullptr);
    QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(6, item->height() / 2));
}

}  // namespace z7::test
