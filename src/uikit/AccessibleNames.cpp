/*
 * Gives group boxes and labelled fields accessible names taken from their visible captions, with
 * mnemonic ampersands removed. A name that is already set is never overwritten.
 */
#include "uikit/AccessibleNames.h"

#include <QGroupBox>
#include <QLabel>

namespace z7 {

namespace {

// "&Close" shows as "Close"; "&&" is a shown "&".
QString withoutMnemonic(QString caption) {
    // Doubled ampersands are shielded before single ones are removed, so "Save && &Exit" becomes
    // "Save & Exit".
    caption.replace("&&", QString(QChar(0x1)));
    caption.remove('&');
    caption.replace(QChar(0x1), '&');
    return caption;
}

void nameBox(QGroupBox* box) {
    if (box->accessibleName().isEmpty() && !box->title().isEmpty())
        box->setAccessibleName(withoutMnemonic(box->title()));
}

void nameBuddy(QLabel* label) {
    QWidget* buddy = label->buddy();
    if (buddy && buddy->accessibleName().isEmpty() && !label->text().isEmpty())
        buddy->setAccessibleName(withoutMnemonic(label->text()));
}

}  // namespace

void exposeCaptions(QWidget* root) {
    // findChildren does not return root itself, so a group box at the root is named here.
    if (auto* box = qobject_cast<QGroupBox*>(root)) nameBox(box);
    for (QGroupBox* box : root->findChildren<QGroupBox*>()) nameBox(box);
    for (QLabel* label : root->findChildren<QLabel*>()) nameBuddy(label);
}

void labelFor(QLabel* label, QWidget* field) {
    // The buddy is set first, because nameBuddy names the label's buddy.
    label->setBuddy(field);
    nameBuddy(label);
}

}  // namespace z7
